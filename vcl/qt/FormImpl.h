// What a form is made of on Qt: a top-level window whose client area scrolls inside it.
#pragma once

#include "vcl/Form.h"

#include <QScrollArea>
#include <QWidget>

#include <vector>

class QEventLoop;

namespace vcl::qt {

// The Qt window of a form: reports its closing to the form, and clicks the button whose access
// key is typed alone on a button or a check box.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}
    // Moves the focus as Tab (forward) or Shift+Tab does.
    void FocusNext(bool forward) { focusNextPrevChild(forward); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TForm& form_;
};

// Typed alone on the control (a button or a check box: they take no typed characters), a
// button's access key clicks that button, as Alt and the key do anywhere in the window.
void TypeAccessKeysAlone(QWidget& control);

}  // namespace vcl::qt

namespace vcl {

struct TForm::Impl {
    qt::FormWindow* window;
    QScrollArea* scroll;
    QWidget* client;
    TFont font;
    std::vector<QWidget*> alignedTop;
    QEventLoop* modalLoop = nullptr;

    // Controls aligned to the top follow the client's width.
    void Realign();
    void BecomeDialog();
    void NameOwner(TForm& owner);
    void PlaceForShowing(TForm& form);
};

}  // namespace vcl
