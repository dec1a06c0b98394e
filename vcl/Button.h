// Push buttons. Click() runs OnClick whatever the enabled state, as the program's own code
// may click a button that the user cannot. The button with the focus answers Space and Enter.
#pragma once

#include "vcl/Control.h"

#include <QIcon>
#include <QPushButton>

namespace vcl {

class TButton : public TControl {
public:
    explicit TButton(QWidget* parent);

    TNotifyEvent OnClick;
    // Gives the form the button's modal result, when it has one, then runs OnClick.
    void Click();

    // A non-zero result ends the form's ShowModal with that result when the button is clicked.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }

    QPushButton* Button() const { return button_; }
    QString Caption() const { return button_->text(); }
    void SetCaption(const QString& caption) { button_->setText(caption); }

private:
    QPushButton* button_;
    int modalResult_ = 0;
};

enum class TBitBtnKind { bkHelp };

// A push button with a glyph left of its caption; the kind gives the caption.
class TBitBtn final : public TButton {
public:
    TBitBtn(QWidget* parent, TBitBtnKind kind, const QIcon& glyph);
};

}  // namespace vcl
