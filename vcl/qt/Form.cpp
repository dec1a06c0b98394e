#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"
#include "vcl/qt/FormImpl.h"
#include "vcl/qt/TaskbarButton.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vcl::qt {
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

// Screen positions of the layer count from the primary monitor's corner, as the pointer's do.
QPoint PrimaryCorner()
{
    QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().topLeft() : QPoint();
}

}  // namespace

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

bool FormWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            for (QPushButton* button : findChildren<QPushButton*>()) {
                const QKeySequence accessKey = QKeySequence::mnemonic(button->text());
                if (button->isVisible() && !accessKey.isEmpty() && accessKey[0].key() == key->key()) {
                    button->click();
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* WindowOf(const TForm& form)
{
    return form.Platform().window;
}

QWidget* ClientOf(const TForm& form)
{
    return form.Platform().client;
}

void TypeAccessKeysAlone(QWidget& control)
{
    control.installEventFilter(control.window());
}

}  // namespace vcl::qt

namespace vcl {

TForm::TForm()
    : impl_(std::make_unique<Impl>())
{
    impl_->window = new qt::FormWindow(*this);
    impl_->scroll = new QScrollArea(impl_->window);
    impl_->client = new qt::ClientArea([this] { impl_->Realign(); });
    auto* layout = new QVBoxLayout(impl_->window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(impl_->scroll);
    impl_->scroll->setFrameShape(QFrame::NoFrame);
    // The scrolling is the window's, not a control of its own: Tab goes round the controls only.
    impl_->scroll->setFocusPolicy(Qt::NoFocus);
    impl_->scroll->setWidgetResizable(true);
    impl_->scroll->setWidget(impl_->client);
    // A window starts in the font its design was made in, until it is given its own.
    SetFont(TFont{});
}

TForm::~TForm()
{
    delete impl_->window;
}

std::string TForm::Name() const
{
    return qt::FromQt(impl_->window->objectName());
}

void TForm::SetName(const std::string& name)
{
    impl_->window->setObjectName(qt::ToQt(name));
}

std::string TForm::Caption() const
{
    return qt::FromQt(impl_->window->windowTitle());
}

void TForm::SetCaption(const std::string& caption)
{
    impl_->window->setWindowTitle(qt::ToQt(caption));
}

TFont TForm::Font() const
{
    return impl_->font;
}

void TForm::SetFont(const TFont& font)
{
    impl_->font = font;
    impl_->window->setFont(qt::FontOf(font));
}

void TForm::SetBounds(TPoint place, TSize clientSize)
{
    impl_->window->resize(qt::ToQt(clientSize));
    impl_->window->move(qt::ToQt(place) + qt::PrimaryCorner());
}

TRect TForm::BoundsRect() const
{
    return qt::FromQt(impl_->window->frameGeometry().translated(-qt::PrimaryCorner()));
}

TSize TForm::ClientSize() const
{
    return qt::FromQt(impl_->window->size());
}

void TForm::SetAlign(TControl& control, TAlign align)
{
    std::vector<QWidget*>& aligned = impl_->alignedTop;
    QWidget* widget = qt::WidgetOf(control);
    aligned.erase(std::remove(aligned.begin(), aligned.end(), widget), aligned.end());
    if (align == TAlign::alTop) {
        auto below = std::find_if(aligned.begin(), aligned.end(), [widget](QWidget* other) { return other->y() > widget->y(); });
        aligned.insert(below, widget);
    }
    impl_->Realign();
}

void TForm::Impl::Realign()
{
    int top = 0;
    for (QWidget* widget : alignedTop) {
        widget->setGeometry(0, top, client->width(), widget->height());
        top += widget->height();
    }
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    for (TControl* control : order)
        qt::WidgetOf(*control)->setFocusPolicy(Qt::StrongFocus);
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(qt::WidgetOf(*order[i - 1]), qt::WidgetOf(*order[i]));
}

void TForm::SelectNext(bool forward)
{
    impl_->window->FocusNext(forward);
}

void TForm::Show()
{
    // The controls are in place by now: below their extent the window scrolls. Controls aligned
    // to the top follow the client's width, so only their height counts.
    QSize extent;
    for (QWidget* control : impl_->client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->isHidden())
            continue;
        const bool aligned = std::find(impl_->alignedTop.begin(), impl_->alignedTop.end(), control) != impl_->alignedTop.end();
        extent = extent.expandedTo(QSize(aligned ? 0 : control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    impl_->client->setMinimumSize(extent);
    TForm* main = Application ? Application->MainForm() : nullptr;
    const bool owned = main && main != this;
    if (owned)
        impl_->BecomeDialog();
    impl_->PlaceForShowing(*this);
    if (owned)
        impl_->NameOwner(*main);
    impl_->window->show();
    impl_->window->raise();
    impl_->window->activateWindow();
    // The control the window opens with is drawn with its focus ring, whatever gave it the focus
    // when the window was last open (Qt shows the ring only after a key moved the focus): Enter
    // and Space act on it.
    impl_->window->setAttribute(Qt::WA_KeyboardFocusChange);
}

void TForm::Impl::BecomeDialog()
{
    // An owned window has no taskbar button of its own, and the window manager keeps it above its
    // owner. Qt names the owner (WM_TRANSIENT_FOR on X11) only for a window of the dialog type;
    // these hints keep the system menu and the minimize and maximize boxes of a main window, where
    // the window manager gives them to a dialog.
    if (window->windowType() != Qt::Dialog) {
        window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                               Qt::WindowCloseButtonHint);
    }
}

void TForm::Impl::NameOwner(TForm& owner)
{
    // Without a transient parent, Qt makes a dialog transient for its hidden group leader rather
    // than for a window of the program. The native window is new after every close from the
    // window manager, and is made only once the window is placed: a place given before it exists
    // counts the frame in.
    window->winId();
    owner.impl_->window->winId();
    window->windowHandle()->setTransientParent(owner.impl_->window->windowHandle());
    // Also on a taskbar that lists transient windows.
    qt::KeepOffTaskbar(window->windowHandle());
}

void TForm::Impl::PlaceForShowing(TForm& form)
{
    TForm* main = Application ? Application->MainForm() : nullptr;
    const bool secondary = main && main != &form;
    QScreen* primary = QGuiApplication::primaryScreen();
    QRect monitor = secondary ? qt::MonitorOf(main->impl_->window->frameGeometry()) : primary ? primary->geometry() : QRect();
    if (monitor.isEmpty())
        return;
    if (form.position_ == TPosition::poScreenCenter) {
        QSize outer = window->frameGeometry().size();
        if (outer == window->size())
            outer += qt::ToQt(DesignedFrame);
        window->move(qt::ToQt(CentredPlace(qt::FromQt(outer), qt::FromQt(monitor))));
        // Later showings open where the window was left.
        form.position_ = TPosition::poDesigned;
    } else if (secondary) {
        QRect frame = window->frameGeometry();
        QRect lies = qt::MonitorOf(frame);
        if (lies != monitor)
            window->move(qt::ToQt(PlaceOnMonitor(qt::FromQt(frame), qt::FromQt(lies), qt::FromQt(monitor))));
    }
}

void TForm::Hide()
{
    impl_->window->hide();
}

bool TForm::Visible() const
{
    return impl_->window->isVisible();
}

bool TForm::Enabled() const
{
    return impl_->window->isEnabled();
}

void TForm::SetEnabled(bool enabled)
{
    impl_->window->setEnabled(enabled);
}

void TForm::Close()
{
    impl_->window->close();
}

int TForm::ShowModal()
{
    QWidget* const window = impl_->window;
    if (window->isVisible() || !window->isEnabled() || Modal())
        throw EInvalidOperation::VisibleWindowModal();

    // The other windows wait; each keeps the control that had its focus for when it is back.
    struct Waiting {
        QPointer<QWidget> window;
        QPointer<QWidget> focus;
    };
    QPointer<QWidget> active = QApplication::activeWindow();
    std::vector<Waiting> waiting;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && other->isEnabled()) {
            waiting.push_back({other, other->focusWidget()});
            other->setEnabled(false);
        }
    }

    modalResult_ = mrNone;
    QEventLoop loop;
    impl_->modalLoop = &loop;
    modal_ = true;
    // Disabled windows still take the activation from a click on them and their close box still
    // works; Qt's modality keeps both here, and tells the window manager to keep this window
    // above them.
    window->setWindowModality(Qt::ApplicationModal);
    Show();
    if (modalResult_ == mrNone)
        loop.exec(QEventLoop::DialogExec);
    modal_ = false;
    impl_->modalLoop = nullptr;
    // The loop also ends when the program quits: the window counts as cancelled.
    if (modalResult_ == mrNone)
        modalResult_ = mrCancel;

    Hide();
    window->setWindowModality(Qt::NonModal);
    for (const Waiting& other : waiting) {
        if (!other.window)
            continue;
        other.window->setEnabled(true);
        if (other.focus)
            other.focus->setFocus();
    }
    TForm* main = Application ? Application->MainForm() : nullptr;
    QWidget* back = active && active != window && active->isVisible() ? active.data()
                    : main && main->Visible()                         ? main->impl_->window
                                                                      : nullptr;
    if (back)
        back->activateWindow();
    return modalResult_;
}

void TForm::EndModalLoop()
{
    if (impl_->modalLoop)
        impl_->modalLoop->quit();
}

}  // namespace vcl
