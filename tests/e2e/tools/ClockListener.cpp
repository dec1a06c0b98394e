// clock-listener: the recorder's clock on $DISPLAY with a listener that counts what it is told.
// A recording runs until its first reading; a button is pressed and released through XTest, and
// the server has made the raw events (the hands' connection waits for an answer after them)
// before the recording stops and stops listening. A new recording then listens again and runs a
// few readings, and a press then. Prints "heard N presses after listening again, then M" and
// exits 0; 2 when the clock cannot start, 3 when the readings do not come.
#include "input/x11/ServerClock.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

class CountingListener final : public input::ServerClock::Listener {
public:
    void Heard(const xcb_generic_event_t& event) override
    {
        const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
        if (raw.event_type == XCB_INPUT_RAW_BUTTON_PRESS)
            ++presses;
    }
    void KeysDown(const xcb_query_keymap_reply_t&) override {}
    void Tick(const input::ServerClock::Reading&) override
    {
        ++ticks;
        if (onTick)
            onTick();
    }
    int presses = 0;
    int ticks = 0;
    std::function<void()> onTick;
};

void LostClockServer()
{
    std::fprintf(stderr, "clock-listener: the X server went away\n");
    std::_Exit(4);
}

// Runs the event loop until `ticks` readings have come; false after a long wait without them.
bool RunUntilTicks(CountingListener& listener, int ticks)
{
    bool came = true;
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        came = false;
        QCoreApplication::exit(0);
    });
    listener.onTick = [&] {
        if (listener.ticks >= ticks)
            QCoreApplication::exit(0);
    };
    giveUp.start(20000);
    QCoreApplication::exec();
    listener.onTick = nullptr;
    return came;
}

void PressAndReleaseButton(xcb_connection_t* hands)
{
    xcb_test_fake_input(hands, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(hands, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // The server makes the input's events before it reads the next request.
    std::free(xcb_get_input_focus_reply(hands, xcb_get_input_focus(hands), nullptr));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    xcb_connection_t* control = xcb_connect(nullptr, nullptr);
    xcb_connection_t* hands = xcb_connect(nullptr, nullptr);
    std::string why;
    std::unique_ptr<input::ServerClock> clock = input::ServerClock::Open(nullptr, control, LostClockServer, why);
    if (!clock || xcb_connection_has_error(hands)) {
        std::fprintf(stderr, "clock-listener: %s\n", why.c_str());
        return 2;
    }
    CountingListener listener;
    clock->SetListener(&listener);
    clock->Start();
    clock->Listen(true);
    if (!RunUntilTicks(listener, 1))
        return 3;
    PressAndReleaseButton(hands);
    clock->Stop();
    clock->Listen(false);
    const int pressesBefore = listener.presses;
    clock->Start();
    clock->Listen(true);
    if (!RunUntilTicks(listener, listener.ticks + 5))
        return 3;
    const int heardAgain = listener.presses - pressesBefore;
    PressAndReleaseButton(hands);
    if (!RunUntilTicks(listener, listener.ticks + 3))
        return 3;
    std::printf("heard %d presses after listening again, then %d\n", heardAgain, listener.presses - pressesBefore - heardAgain);
    clock.reset();
    xcb_disconnect(hands);
    xcb_disconnect(control);
    return 0;
}
