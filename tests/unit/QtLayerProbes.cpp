#include "LayerProbes.h"

#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/ListBox.h"
#include "vcl/Timer.h"
#include "vcl/qt/TextListModel.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

namespace probe {

void UserClick(vcl::TButton& button)
{
    vcl::qt::ButtonOf(button)->click();
}

void Type(Key key, bool shift)
{
    QWidget* target = QApplication::focusWidget();
    if (!target) {
        ADD_FAILURE() << "no control has the focus";
        return;
    }
    Qt::Key code = Qt::Key_Escape;
    Qt::KeyboardModifiers modifiers = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QString text;
    switch (key) {
    case Key::Tab:
        // Shift+Tab comes from Qt as a key of its own.
        code = shift ? Qt::Key_Backtab : Qt::Key_Tab;
        break;
    case Key::Enter:
        code = Qt::Key_Return;
        break;
    case Key::KeypadEnter:
        code = Qt::Key_Enter;
        modifiers |= Qt::KeypadModifier;
        break;
    case Key::Space:
        code = Qt::Key_Space;
        text = QStringLiteral(" ");
        break;
    case Key::Escape:
        break;
    }
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
}

bool SystemTimerRunning(const vcl::TTimer& timer)
{
    return vcl::qt::TimerOf(timer)->isActive();
}

int SystemTimerPeriod(const vcl::TTimer& timer)
{
    const QTimer* system = vcl::qt::TimerOf(timer);
    return system->isActive() ? system->interval() : 0;
}

std::uintptr_t SystemTimerStart(const vcl::TTimer& timer)
{
    return static_cast<std::uintptr_t>(vcl::qt::TimerOf(timer)->timerId());
}

// A QTimer can be started only from a thread with an event loop: one that lives in a thread that
// never runs cannot start. It cannot be pulled back from there, so it stays refused.
SystemTimerRefused::SystemTimerRefused(vcl::TTimer& timer)
{
    static QThread never;
    vcl::qt::TimerOf(timer)->moveToThread(&never);
}

SystemTimerRefused::~SystemTimerRefused() = default;

vcl::TRect MonitorOf(const vcl::TForm& form)
{
    const QScreen* screen = vcl::qt::WindowOf(form)->screen();
    const QRect monitor = screen->geometry().translated(-QGuiApplication::primaryScreen()->geometry().topLeft());
    return {monitor.x(), monitor.y(), monitor.width(), monitor.height()};
}

void UserMoves(vcl::TForm& form, vcl::TPoint topLeft)
{
    const QPoint origin = QGuiApplication::primaryScreen()->geometry().topLeft();
    vcl::qt::WindowOf(form)->move(origin + QPoint(topLeft.x, topLeft.y));
}

int ReaderCount(vcl::TListBox& list)
{
    return vcl::qt::ViewOf(list)->model()->rowCount();
}

std::string ReaderText(vcl::TListBox& list, int line)
{
    const QAbstractItemModel* model = vcl::qt::ViewOf(list)->model();
    return model->index(line, 0).data().toString().toStdString();
}

void AwaitShown(vcl::TListBox& list)
{
    // On a busy machine the catch-up's timer comes late: until the view has every line, 5 s at most.
    QElapsedTimer waited;
    waited.start();
    QApplication::processEvents();
    while (ReaderCount(list) != list.Items().Count() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

int TopLine(vcl::TListBox& list)
{
    // One step of the scroll bar a line.
    return vcl::qt::ViewOf(list)->verticalScrollBar()->value();
}

int LinesPerPage(vcl::TListBox& list)
{
    QListView* view = vcl::qt::ViewOf(list);
    const int height = view->visualRect(view->model()->index(0, 0)).height();
    return height > 0 ? view->viewport()->height() / height : 0;
}

void GoDown(vcl::TListBox& list, Reach how, int line)
{
    QListView* view = vcl::qt::ViewOf(list);
    switch (how) {
    case Reach::EndKey: {
        // Tabbed to first, as the user's keys come to the list (a window that is not active, as
        // offscreen ones are not, gives its widgets no focus of their own).
        view->setFocus(Qt::TabFocusReason);
        QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(view, &focus);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
        QApplication::sendEvent(view, &press);
        break;
    }
    case Reach::ScrollBarPagedDownToTheEnd:
        while (view->verticalScrollBar()->value() < view->verticalScrollBar()->maximum())
            view->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        break;
    case Reach::LineBroughtIntoView:
        view->scrollTo(view->model()->index(line, 0));
        break;
    }
    QApplication::processEvents();
}

}  // namespace probe
