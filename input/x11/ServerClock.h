// The recorder's clock on X11: readings of the pointer taken by the X server itself at the ticks
// of its SYNC extension's SERVERTIME counter (milliseconds). Each question, "await SERVERTIME >=
// t, then QueryPointer", is sent ahead; the server holds it until its tick and answers at once, so
// a reading arrives as its tick, with one wake and no waiting, whatever the display's latency.
// An await holds every later request on its connection, so the clock has an X connection of its
// own that nothing else uses.
#pragma once

#include "input/ReadingSchedule.h"

#include <QPointer>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace input {

class ServerClock {
public:
    struct Reading {
        bool onScreen = false;
        int rootX = 0;
        int rootY = 0;
        uint16_t buttons = 0;  // the core protocol's button mask
        int64_t serverMs = 0;  // the tick it was taken at, by the server's clock
    };
    using ReadingHandler = std::function<void(const Reading&)>;

    // Connects to the display named (null: $DISPLAY). Null, with the reason in one line, when
    // the server refuses the connection or has no SERVERTIME counter. lost ends the program when
    // the connection breaks later.
    static std::unique_ptr<ServerClock> Open(const char* displayName, void (*lost)(), std::string& why);
    ~ServerClock();
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // A new grid of ticks from where the server's clock stands now; onReading is called with
    // each reading on the program's thread, from the event loop.
    void Start(ReadingHandler onReading);
    void Stop();

private:
    ServerClock(xcb_connection_t* connection, xcb_window_t root, xcb_sync_counter_t servertime, void (*lost)());
    void Watch();
    // Sends the readings the schedule wants now, in one write.
    void TopUp();
    void TakeReplies();

    struct Question {
        // The clock's value for the grid's start; a reading at a tick; the clock's value right
        // after the reading of a tick, at the end of each batch.
        enum Kind { Anchor, Reading, Clock } kind;
        uint32_t generation;
        int64_t tick;
        int64_t sentMs;
        unsigned int sequence;
        bool waited = false;  // Anchor: asked behind readings still in flight
    };

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_sync_counter_t servertime_;
    void (*lost_)();
    ReadingSchedule schedule_;
    std::deque<Question> asked_;
    ReadingHandler onReading_;
    QPointer<QSocketNotifier> notifier_;
    // Looks again when a reply judged not yet come may already have been read off the socket.
    QPointer<QTimer> recheck_;
};

}  // namespace input
