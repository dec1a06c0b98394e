#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"
#include "vcl/TaskbarButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vcl {
namespace {

// The client area: lays out the aligned controls again whenever its size changes.
class ClientArea final : public QWidget {
public:
    explicit ClientArea(std::function<void()> resized) : resized_(std::move(resized)) {}

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        resized_();
    }

private:
    std::function<void()> resized_;
};

// The monitor a window lies on: the one under its centre, else the one it overlaps most.
QRect MonitorOf(const QRect& frame)
{
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen->geometry();
    QScreen* best = QGuiApplication::primaryScreen();
    long long bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        QRect overlap = screen->geometry() & frame;
        long long area = 1LL * overlap.width() * overlap.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best->geometry() : QRect();
}

}  // namespace

QPoint CentredPlace(QSize outer, const QRect& monitor)
{
    return monitor.topLeft() + QPoint(std::max(0, (monitor.width() - outer.width()) / 2),
                                      std::max(0, (monitor.height() - outer.height()) / 2));
}

QPoint PlaceOnMonitor(const QRect& frame, const QRect& from, const QRect& to)
{
    QPoint place = to.topLeft() + (frame.topLeft() - from.topLeft());
    place.setX(std::max(to.left(), std::min(place.x(), to.left() + to.width() - frame.width())));
    place.setY(std::max(to.top(), std::min(place.y(), to.top() + to.height() - frame.height())));
    return place;
}

void FormWindow::closeEvent(QCloseEvent* event)
{
    // Closing a modal window ends its ShowModal as cancelled. A window that waits for a modal one
    // gets no close from the user (Qt's modality refuses it), only when the program quits.
    QWidget::closeEvent(event);
    if (form_.Modal())
        form_.SetModalResult(mrCancel);
    if (event->isAccepted() && form_.OnClosed)
        form_.OnClosed();
}

TForm::TForm()
    : window_(new FormWindow(*this))
    , scroll_(new QScrollArea(window_))
    , client_(new ClientArea([this] { Realign(); }))
{
    auto* layout = new QVBoxLayout(window_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(client_);
}

TForm::~TForm()
{
    delete window_;
}

void TForm::SetBounds(QPoint place, QSize clientSize)
{
    window_->resize(clientSize);
    // Screen positions count from the primary monitor's corner, as the pointer's do.
    QScreen* primary = QGuiApplication::primaryScreen();
    window_->move(place + (primary ? primary->geometry().topLeft() : QPoint()));
}

void TForm::SetAlign(TControl& control, TAlign align)
{
    QWidget* widget = control.Widget();
    alignedTop_.erase(std::remove(alignedTop_.begin(), alignedTop_.end(), widget), alignedTop_.end());
    if (align == TAlign::alTop) {
        auto below = std::find_if(alignedTop_.begin(), alignedTop_.end(), [widget](QWidget* other) { return other->y() > widget->y(); });
        alignedTop_.insert(below, widget);
    }
    Realign();
}

void TForm::Realign()
{
    int top = 0;
    for (QWidget* widget : alignedTop_) {
        widget->setGeometry(0, top, client_->width(), widget->height());
        top += widget->height();
    }
}

void TForm::Show()
{
    // The controls are in place by now: below their extent the window scrolls. Controls aligned
    // to the top follow the client's width, so only their height counts.
    QSize extent;
    for (QWidget* control : client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden())
            continue;
        const bool aligned = std::find(alignedTop_.begin(), alignedTop_.end(), control) != alignedTop_.end();
        extent = extent.expandedTo(QSize(aligned ? 0 : control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    client_->setMinimumSize(extent);
    TForm* main = Application ? Application->MainForm() : nullptr;
    const bool owned = main && main != this;
    if (owned)
        BecomeDialog();
    PlaceForShowing();
    if (owned)
        NameOwner(*main);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void TForm::BecomeDialog()
{
    // An owned window has no taskbar button of its own, and the window manager keeps it above its
    // owner. Qt names the owner (WM_TRANSIENT_FOR on X11, the owner window on Windows) only for a
    // window of the dialog type; these hints keep the system menu and the minimize and maximize
    // boxes of a main window, where the window manager gives them to a dialog.
    if (window_->windowType() != Qt::Dialog) {
        window_->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                                Qt::WindowCloseButtonHint);
    }
}

void TForm::NameOwner(TForm& owner)
{
    // Without a transient parent, Qt makes a dialog transient for its hidden group leader rather
    // than for a window of the program. The native window is new after every close from the
    // window manager, and is made only once the window is placed: a place given before it exists
    // counts the frame in.
    window_->winId();
    owner.Window()->winId();
    window_->windowHandle()->setTransientParent(owner.Window()->windowHandle());
    // Also on a taskbar that lists transient windows.
    KeepOffTaskbar(window_->windowHandle());
}

void TForm::PlaceForShowing()
{
    TForm* main = Application ? Application->MainForm() : nullptr;
    const bool secondary = main && main != this;
    QScreen* primary = QGuiApplication::primaryScreen();
    QRect monitor = secondary ? MonitorOf(main->Window()->frameGeometry()) : primary ? primary->geometry() : QRect();
    if (monitor.isEmpty())
        return;
    if (position_ == TPosition::poScreenCenter) {
        QSize outer = window_->frameGeometry().size();
        if (outer == window_->size())
            outer += DesignedFrame;
        window_->move(CentredPlace(outer, monitor));
        // Later showings open where the window was left.
        position_ = TPosition::poDesigned;
    } else if (secondary) {
        QRect frame = window_->frameGeometry();
        QRect lies = MonitorOf(frame);
        if (lies != monitor)
            window_->move(PlaceOnMonitor(frame, lies, monitor));
    }
}

void TForm::Hide()
{
    window_->hide();
}

int TForm::ShowModal()
{
    if (window_->isVisible() || !window_->isEnabled() || Modal())
        throw EInvalidOperation::VisibleWindowModal();

    // The other windows wait; each keeps the control that had its focus for when it is back.
    struct Waiting {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    QPointer<QWidget> active = QApplication::activeWindow();
    std::vector<Waiting> waiting;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window_ && other->isVisible() && other->isEnabled()) {
            waiting.push_back({other, other->focusWidget()});
            other->setEnabled(false);
        }
    }

    modalResult_ = mrNone;
    QEventLoop loop;
    modalLoop_ = &loop;
    // Disabled windows still take the activation from a click on them and their close box still
    // works; Qt's modality keeps both here, and tells the window manager to keep this window
    // above them.
    window_->setWindowModality(Qt::ApplicationModal);
    Show();
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    // The loop also ends when the program quits: the window counts as cancelled.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;

    Hide();
    window_->setWindowModality(Qt::NonModal);
    for (const Waiting& other : waiting) {
        if (!other.window)
            continue;
        other.window->setEnabled(true);
        if (other.focus)
            other.focus->setFocus();
    }
    TForm* main = Application ? Application->MainForm() : nullptr;
    QWidget* back = active && active != window_ && active->isVisible() ? active.data()
                    : main && main->Visible()                          ? main->Window()
                                                                       : nullptr;
    if (back)
        back->activateWindow();
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (modalLoop_ && result != mrNone)
        modalLoop_->quit();
}

void TForm::DoCreate()
{
    if (OnCreate)
        OnCreate(this);
}

}  // namespace vcl
