// A top-level window whose controls sit at fixed places in its client area. Resizing moves and
// stretches nothing; a window smaller than its controls scrolls.
#pragma once

#include "vcl/Control.h"

#include <QPoint>
#include <QScrollArea>
#include <QSize>

#include <functional>

namespace vcl {

class TForm;

// The Qt window of a form: reports its closing to the form.
class FormWindow final : public QWidget {
public:
    explicit FormWindow(TForm& form) : form_(form) {}
    TForm& Form() const { return form_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TForm& form_;
};

class TForm : public TObject {
public:
    TForm();
    ~TForm() override;

    // Runs once, after the form and its controls exist.
    TNotifyEvent OnCreate;
    // The window was closed by the user (close box, Alt+F4, the window manager).
    std::function<void()> OnClosed;

    QWidget* Window() const { return window_; }
    // The parent of the controls; positions are relative to it.
    QWidget* Client() const { return client_; }

    void SetCaption(const QString& caption) { window_->setWindowTitle(caption); }
    // The size of the client area and the place of the window's outer top-left corner.
    void SetBounds(QPoint place, QSize clientSize);

    // Makes the window visible and raises it to the top.
    void Show();
    void Hide();
    bool Visible() const { return window_->isVisible(); }

    // Runs OnCreate; called once by the application object after construction.
    void DoCreate();

private:
    FormWindow* window_;
    QScrollArea* scroll_;
    QWidget* client_;
};

}  // namespace vcl
