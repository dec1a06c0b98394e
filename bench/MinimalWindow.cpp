// The floors of bench/run.sh, built with the same flags as the program: a Qt Widgets program that
// shows one empty window and waits (start-up); with --tick the same window with a 10 ms precise
// timer that does nothing (the CPU that ticking alone costs); with --move X Y COUNT the timer
// moves the pointer at every tick, through XTest on a connection of its own, to the next of COUNT
// positions along a row from X, Y, over and over (the least that playing a recording back costs).
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
    if (argc > 1 && std::strcmp(argv[1], "--tick") == 0) {
        QObject::connect(&tick, &QTimer::timeout, [] {});
    } else if (argc == 5 && std::strcmp(argv[1], "--move") == 0) {
        xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "minimal-window: cannot connect to the display\n");
            return 1;
        }
        const int x = std::atoi(argv[2]);
        const int y = std::atoi(argv[3]);
        const int count = std::max(1, std::atoi(argv[4]));
        QObject::connect(&tick, &QTimer::timeout, [connection, x, y, count, step = 0]() mutable {
            xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, XCB_NONE, int16_t(x + step), int16_t(y),
                                XCB_NONE);
            xcb_flush(connection);
            step = (step + 1) % count;
        });
    } else if (argc > 1) {
        std::fprintf(stderr, "usage: minimal-window [--tick | --move X Y COUNT]\n");
        return 2;
    }
    if (argc > 1)
        tick.start(10);
    return QApplication::exec();
}
