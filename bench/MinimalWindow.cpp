// The floors of bench/run.sh, built with the same flags as the program: a Qt Widgets program that
// shows one empty window and waits (start-up), and with --tick the same window with a 10 ms
// precise timer that does nothing (the CPU that ticking alone costs).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(432, 166);
    window.show();
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [] {});
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0)
        tick.start(10);
    return QApplication::exec();
}
