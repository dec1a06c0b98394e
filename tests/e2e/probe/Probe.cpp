// Loaded into the real program with LD_PRELOAD by the end-to-end tests: writes what a screen
// reader would see of the program's windows (through Qt's accessibility interfaces) to the file
// named by MIVORO_PROBE_OUT, whenever it changes. The program itself knows nothing of it.
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString OneLine(QString text)
{
    return text.replace('\n', QStringLiteral("\\n"));
}

// Listing every entry costs time and memory in the program; a long run lists them only while
// the file named by MIVORO_PROBE_ENTRIES_WHILE exists.
bool ListEntries()
{
    static const QString gate = qEnvironmentVariable("MIVORO_PROBE_ENTRIES_WHILE");
    return gate.isEmpty() || QFile::exists(gate);
}

void DescribeControl(QWidget* widget, QStringList& lines)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    if (!accessible)
        return;
    QAccessible::State state = accessible->state();
    // Where it is on the screen too: under a window manager the client area starts inside the
    // frame, not at the window's outer corner. Reckoned from the window's place as the toolkit
    // knows it: mapToGlobal asks the X server (a round trip a control, every write), which on a
    // far display would hold the program's thread for seconds.
    const QPoint screen = widget->window()->geometry().topLeft() + widget->mapTo(widget->window(), QPoint(0, 0));
    lines << QStringLiteral("control %1 role=%2 enabled=%3 checked=%4 focused=%5 x=%6 y=%7 w=%8 h=%9 sx=%10 sy=%11 text=%12")
                 .arg(widget->objectName())
                 .arg(int(accessible->role()))
                 .arg(Flag(!state.disabled), Flag(state.checked), Flag(widget->hasFocus()))
                 .arg(widget->x())
                 .arg(widget->y())
                 .arg(widget->width())
                 .arg(widget->height())
                 .arg(screen.x())
                 .arg(screen.y())
                 .arg(OneLine(accessible->text(QAccessible::Name).isEmpty() ? accessible->text(QAccessible::Value)
                                                                            : accessible->text(QAccessible::Name)));
    if (accessible->role() == QAccessible::List) {
        // What a screen reader is offered: how many entries, and the text of the first and the
        // last; every entry's text is read from the view's model, which leaves the
        // accessibility cache as a screen reader would find it.
        int count = accessible->childCount();
        QAccessibleInterface* first = count > 0 ? accessible->child(0) : nullptr;
        QAccessibleInterface* last = count > 0 ? accessible->child(count - 1) : nullptr;
        lines << QStringLiteral("accessible-entries %1 %2 first=%3 last=%4")
                     .arg(widget->objectName())
                     .arg(count)
                     .arg(first ? first->text(QAccessible::Name) : QString(), last ? last->text(QAccessible::Name) : QString());
        auto* view = qobject_cast<QAbstractItemView*>(widget);
        QAbstractItemModel* model = view ? view->model() : nullptr;
        for (int row = 0; model && ListEntries() && row < model->rowCount(); ++row)
            lines << QStringLiteral("entry ") + model->index(row, 0).data().toString();
    }
}

QString Describe()
{
    QStringList lines;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName().isEmpty())
            continue;
        QRect frame = window->frameGeometry();
        lines << QStringLiteral("window %1 visible=%2 active=%3 enabled=%4 x=%5 y=%6 w=%7 h=%8 title=%9")
                     .arg(window->objectName(), Flag(window->isVisible()), Flag(window->isActiveWindow()),
                          Flag(window->isEnabled()))
                     .arg(frame.x())
                     .arg(frame.y())
                     .arg(window->width())
                     .arg(window->height())
                     .arg(window->windowTitle());
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (!child->objectName().isEmpty() && !child->objectName().startsWith(QStringLiteral("qt_")))
                DescribeControl(child, lines);
        }
    }
    return lines.join('\n') + '\n';
}

// The runtime's own work once main has returned (a sanitizer build's leak check can take seconds
// on a busy machine): MIVORO_PROBE_WORK_AT_EXIT_MS makes the program's exit take that long.
int WorkAtExitMs = 0;

void WorkAtExit()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(WorkAtExitMs));
}

// A benchmark times the program's own work: while the file named by MIVORO_PROBE_QUIET_WHILE
// exists, the probe looks at nothing and wakes the program for nothing (the file's folder is
// watched, not polled).
void LookWhileNotQuiet(QTimer* timer, int period)
{
    const QString gate = qEnvironmentVariable("MIVORO_PROBE_QUIET_WHILE");
    if (gate.isEmpty()) {
        timer->start(period);
        return;
    }
    auto follow = [timer, gate, period] {
        if (QFile::exists(gate))
            timer->stop();
        else if (!timer->isActive())
            timer->start(period);
    };
    auto* watcher = new QFileSystemWatcher(QStringList{QFileInfo(gate).absolutePath()}, timer);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, timer, follow);
    follow();
}

void StartProbe()
{
    WorkAtExitMs = qEnvironmentVariableIntValue("MIVORO_PROBE_WORK_AT_EXIT_MS");
    if (WorkAtExitMs > 0)
        std::atexit(WorkAtExit);
    QString path = qEnvironmentVariable("MIVORO_PROBE_OUT");
    if (path.isEmpty())
        return;
    auto* timer = new QTimer(QCoreApplication::instance());
    auto* last = new QString;
    QObject::connect(timer, &QTimer::timeout, [path, last] {
        QString now = Describe();
        if (now == *last)
            return;
        *last = now;
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(now.toUtf8());
            file.commit();
        }
    });
    bool periodSet = false;
    int period = qEnvironmentVariableIntValue("MIVORO_PROBE_PERIOD", &periodSet);
    LookWhileNotQuiet(timer, periodSet && period > 0 ? period : 20);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
