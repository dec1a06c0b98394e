// A top-level window whose controls sit at fixed places in its client area. Resizing moves and
// stretches nothing but the controls aligned to the top, which span the client's width; a
// window smaller than its controls scrolls.
#pragma once

#include "vcl/Control.h"

#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <functional>
#include <vector>

class QEventLoop;

namespace vcl {

// Modal results: what ended a ShowModal.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// Where a window opens: at its designed place, or, the first time it shows, in the middle of the
// monitor that shows the main window.
enum class TPosition { poDesigned, poScreenCenter };

// How a control follows the client area: alTop controls sit at the top, one below the other,
// and span the client's whole width at their own height.
enum class TAlign { alNone, alTop };

// The frame and caption the windows were designed with: outer size minus client size. Until
// the window manager tells the real frame, the outer size is the client's plus this.
constexpr QSize DesignedFrame(8, 27);

// The outer top-left corner that centres a window of that outer size on the monitor; halves are
// rounded toward zero, and a window larger than the monitor starts at its left or top edge.
QPoint CentredPlace(QSize outer, const QRect& monitor);
// Where a window whose outer frame lies on monitor `from` goes on monitor `to`: at the same
// place relative to the monitor's corner, pulled back inside past its right and bottom edges.
QPoint PlaceOnMonitor(const QRect& frame, const QRect& from, const QRect& to);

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
    void SetPosition(TPosition position) { position_ = position; }
    void SetAlign(TControl& control, TAlign align);

    // Makes the window visible and raises it to the top. A window other than the main one is owned
    // by the main window and opens on its monitor.
    void Show();
    void Hide();
    bool Visible() const { return window_->isVisible(); }

    // Shows the window and keeps every other window of the program disabled until the modal
    // result is set; returns it. Closing the window gives mrCancel. Fails with "Cannot make a
    // visible window modal" when the window is visible, disabled or already modal.
    int ShowModal();
    bool Modal() const { return modalLoop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal.
    void SetModalResult(int result);

    // Runs OnCreate; called once by the application object after construction.
    void DoCreate();

private:
    void BecomeDialog();
    void NameOwner(TForm& owner);
    void PlaceForShowing();
    void Realign();

    FormWindow* window_;
    QScrollArea* scroll_;
    QWidget* client_;
    TPosition position_ = TPosition::poDesigned;
    std::vector<QWidget*> alignedTop_;
    int modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
};

}  // namespace vcl
