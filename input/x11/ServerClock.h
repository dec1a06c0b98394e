// The recorder's clock on X11: readings of the pointer taken by the X server itself at the ticks
// of its SYNC extension's SERVERTIME counter (milliseconds). Each question, "await SERVERTIME >=
// t, then QueryPointer", is sent ahead; the server holds it until its tick and answers at once, so
// a reading arrives as its tick, with one wake and no waiting, whatever the display's latency.
// An await holds every later request on its connection, so the clock has an X connection of its
// own that nothing else uses.
//
// The raw presses of buttons and keys are selected on the same connection while the program
// listens. The server writes a client's events and replies in the order it made them, also while
// a request waits in an await: on this one connection a press is told before the first reading
// taken after it, and a press belongs to that reading.
//
// Every await has a second condition, a counter of the program's own: a stop sets it, on the
// program's other connection (this one is held by the awaits), and every await still held is
// let go at once, so that the next recording's first question waits behind none of them.
#pragma once

#include "input/ReadingSchedule.h"

#include <QPointer>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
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
    // What the clock's connection tells, in the order the server told it, on the program's thread.
    class Listener {
    public:
        virtual ~Listener() = default;
        // A raw press or release of a button or key, while listening.
        virtual void Heard(const xcb_generic_event_t& event) = 0;
        // The keys the keyboard has down, read when listening starts.
        virtual void KeysDown(const xcb_query_keymap_reply_t& keymap) = 0;
        // The reading of a tick of the running grid.
        virtual void Tick(const Reading& reading) = 0;
    };

    // Connects to the display named (null: $DISPLAY). Null, with the reason in one line, when
    // the server refuses the connection or has no SERVERTIME counter. control is the program's
    // other connection to the same server, which takes back the awaits at a stop; lost ends the
    // program when a connection breaks later.
    static std::unique_ptr<ServerClock> Open(const char* displayName, xcb_connection_t* control, void (*lost)(),
                                             std::string& why);
    ~ServerClock();
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    void SetListener(Listener* listener) { listener_ = listener; }
    // A new grid of ticks from where the server's clock stands now; its first reading is asked
    // for as listening starts.
    void Start();
    // No tick comes after this; the readings still held by the server are let go and dropped.
    void Stop();
    // Raw presses of buttons and keys from the whole desktop, and the keys down when it starts;
    // or none. Presses heard before a reading are told before it.
    void Listen(bool listening);

private:
    ServerClock(xcb_connection_t* connection, xcb_window_t root, xcb_sync_counter_t servertime,
                xcb_sync_counter_t takeBack, xcb_connection_t* control, void (*lost)());
    void Watch();
    // Sends the readings the schedule wants now, in one write (after the server's clock, where the
    // schedule wants that first).
    void TopUp();
    void AskReading(int64_t tick, bool first);
    void AskClock(int kind, int64_t tick, int64_t sentMs);
    void TakeReplies();
    // Moves what has been read off the socket into held_; the connection is read when `read`.
    void HoldEvents(bool read);
    // Tells the events the server sent before the request of that sequence number.
    void TellEventsBefore(unsigned int sequence);
    struct Question;
    void Answer(const Question& question, void* reply);
    void AnswerClock(const Question& question, int64_t serverMs);
    void AnswerReading(const Question& question, xcb_query_pointer_reply_t* pointer);
    void Flush();

    struct Question {
        // The clock's value for the grid's start; a reading at a tick; the clock's value right
        // after the reading of a tick, at the end of each batch; the clock's value asked anew; the
        // keys down as listening starts.
        enum Kind { Anchor, Reading, Clock, Reclock, Keymap } kind;
        uint32_t generation;
        int64_t tick;
        int64_t sentMs;
        unsigned int sequence;
        bool first = false;  // Reading: the grid's first, asked before its tick is known
    };

    xcb_connection_t* connection_;
    xcb_window_t root_;
    xcb_sync_counter_t servertime_;
    xcb_sync_counter_t takeBack_;
    xcb_connection_t* control_;
    void (*lost_)();
    Listener* listener_ = nullptr;
    ReadingSchedule schedule_;
    // How many times the awaits were taken back: the value of takeBack_.
    int64_t takenBack_ = 0;
    bool firstAsked_ = true;
    bool listening_ = false;
    uint32_t listenings_ = 0;
    // The request that selected the raw events of the current listening.
    unsigned int listenedFrom_ = 0;
    int64_t lastLookMs_ = 0;
    std::deque<Question> asked_;
    std::deque<xcb_generic_event_t*> held_;
    QPointer<QSocketNotifier> notifier_;
    // Looks again when a reply judged not yet come may already have been read off the socket.
    QPointer<QTimer> recheck_;
};

}  // namespace input
