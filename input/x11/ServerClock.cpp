#include "input/x11/ServerClock.h"

#include "input/x11/SystemCounters.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcbext.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>

namespace input {
namespace {

// How long after a look stopped short the connection is looked at again, unless a reply woke the
// clock before: replies come a period apart while a recording runs.
constexpr int RecheckMs = 3 * ReadingSchedule::Period;

int64_t LocalMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int64_t ValueOf(const xcb_sync_int64_t& value)
{
    return int64_t((uint64_t(uint32_t(value.hi)) << 32) | value.lo);
}

xcb_sync_int64_t SyncValue(int64_t value)
{
    return {int32_t(uint64_t(value) >> 32), uint32_t(uint64_t(value) & 0xffffffffu)};
}

xcb_window_t RootOf(xcb_connection_t* connection, int screenNumber)
{
    xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screen.rem > 0; ++i)
        xcb_screen_next(&screen);
    return screen.rem > 0 ? screen.data->root : XCB_NONE;
}

}  // namespace

std::unique_ptr<ServerClock> ServerClock::Open(const char* displayName, void (*lost)(), std::string& why)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName, &screenNumber);
    auto fail = [&](const char* reason) {
        why = reason;
        xcb_disconnect(connection);
        return nullptr;
    };
    if (xcb_connection_has_error(connection))
        return fail("the X server refuses a second connection, for the clock of the recording");
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (!sync || !sync->present)
        return fail("the X server has no SYNC extension");
    xcb_sync_initialize_reply_t* version = xcb_sync_initialize_reply(
        connection, xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION), nullptr);
    std::free(version);
    if (!version)
        return fail("the X server's SYNC extension does not answer");
    xcb_sync_list_system_counters_reply_t* counters =
        xcb_sync_list_system_counters_reply(connection, xcb_sync_list_system_counters(connection), nullptr);
    const xcb_sync_counter_t servertime = counters ? FindSystemCounter(*counters, "SERVERTIME") : XCB_NONE;
    std::free(counters);
    if (servertime == XCB_NONE)
        return fail("the X server has no SERVERTIME counter");
    const xcb_window_t root = RootOf(connection, screenNumber);
    if (root == XCB_NONE)
        return fail("the X server has no such screen");
    return std::unique_ptr<ServerClock>(new ServerClock(connection, root, servertime, lost));
}

ServerClock::ServerClock(xcb_connection_t* connection, xcb_window_t root, xcb_sync_counter_t servertime, void (*lost)())
    : connection_(connection)
    , root_(root)
    , servertime_(servertime)
    , lost_(lost)
{
}

ServerClock::~ServerClock()
{
    delete notifier_.data();
    delete recheck_.data();
    xcb_disconnect(connection_);
}

void ServerClock::Watch()
{
    // Made at the first start: the event loop exists by then.
    if (notifier_ || !QCoreApplication::instance())
        return;
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier_.data(), &QSocketNotifier::activated, [this] { TakeReplies(); });
    recheck_ = new QTimer(QCoreApplication::instance());
    recheck_->setSingleShot(true);
    QObject::connect(recheck_.data(), &QTimer::timeout, [this] { TakeReplies(); });
}

void ServerClock::Start(ReadingHandler onReading)
{
    Watch();
    onReading_ = std::move(onReading);
    const uint32_t generation = schedule_.Start();
    // The grid starts where the server's clock stands. Awaits of an earlier start may still be
    // held on the connection: the answer comes after the last of them, so the new grid starts
    // after the old one's last tick and never waits behind it.
    const bool waited =
        std::any_of(asked_.begin(), asked_.end(), [](const Question& asked) { return asked.kind == Question::Reading; });
    const unsigned int sequence = xcb_sync_query_counter(connection_, servertime_).sequence;
    asked_.push_back({Question::Anchor, generation, 0, LocalMs(), sequence, waited});
    if (xcb_flush(connection_) <= 0)
        lost_();
}

void ServerClock::Stop()
{
    schedule_.Stop();
    if (recheck_)
        recheck_->stop();
}

void ServerClock::TopUp()
{
    const std::vector<int64_t> due = schedule_.Due(LocalMs());
    if (due.empty())
        return;
    const int64_t sentMs = LocalMs();
    for (int64_t tick : due) {
        xcb_sync_waitcondition_t condition{};
        condition.trigger.counter = servertime_;
        condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
        condition.trigger.wait_value = SyncValue(tick);
        condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
        // No CounterNotify events: the reply is all the clock needs.
        condition.event_threshold = SyncValue(std::numeric_limits<int64_t>::max());
        xcb_sync_await(connection_, 1, &condition);
        const unsigned int sequence = xcb_query_pointer(connection_, root_).sequence;
        asked_.push_back({Question::Reading, schedule_.Generation(), tick, sentMs, sequence});
    }
    // Where the server's clock stands after the batch's last reading, to keep in step with it.
    const unsigned int sequence = xcb_sync_query_counter(connection_, servertime_).sequence;
    asked_.push_back({Question::Clock, schedule_.Generation(), due.back(), sentMs, sequence});
    if (xcb_flush(connection_) <= 0)
        lost_();
}

void ServerClock::TakeReplies()
{
    // A tick may run a nested event loop (a failure box) that takes later replies itself, and may
    // stop or start the clock: each question leaves the queue before its tick runs.
    //
    // The socket is read when a reply is looked for and not yet in: by the first look, which the
    // socket's readiness (or the recheck) brought here, and by a later one only while its reading
    // can have come by the schedule's reckoning. A reply still on its way makes the socket ready
    // again when it comes. The reckoning can be wrong: when the program was held up, a clock's
    // answer taken late makes the server's clock seem behind, while one read brought in every
    // reply asked for. Nothing would then wake the clock again, so a look that stops on the
    // reckoning is followed by another a few periods later unless a reply comes first.
    bool looked = false;
    bool reckoned = false;
    while (!asked_.empty()) {
        const Question question = asked_.front();
        if (looked && question.kind != Question::Anchor &&
            !schedule_.MayHaveCome(question.generation, question.tick, LocalMs())) {
            reckoned = true;
            break;
        }
        looked = true;
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(connection_, question.sequence, &reply, &error))
            break;
        asked_.pop_front();
        std::free(error);
        if (question.kind != Question::Reading) {
            if (reply) {
                const int64_t serverMs = ValueOf(static_cast<xcb_sync_query_counter_reply_t*>(reply)->counter_value);
                if (question.kind == Question::Anchor)
                    schedule_.Anchor(question.generation, serverMs, question.sentMs, LocalMs(), question.waited);
                else
                    schedule_.Clocked(question.generation, serverMs, question.tick, LocalMs());
            }
            std::free(reply);
            TopUp();
            continue;
        }
        const auto* pointer = static_cast<xcb_query_pointer_reply_t*>(reply);
        const bool tick = schedule_.Arrived(question.generation, question.tick) && pointer;
        Reading reading;
        if (pointer)
            reading = {bool(pointer->same_screen), pointer->root_x, pointer->root_y, pointer->mask, question.tick};
        std::free(reply);
        // The next questions go out before the tick runs, so the server never runs short.
        TopUp();
        if (tick && onReading_)
            onReading_(reading);
    }
    if (recheck_) {
        if (reckoned)
            recheck_->start(RecheckMs);
        else
            recheck_->stop();
    }
    // Nothing asks for events here, yet the server sends some to every client (MappingNotify when
    // the pointer's buttons or the keyboard are mapped anew), and an await that fails sends an
    // error, which the reply after it stands in for: all are dropped. They must be read off the
    // socket, or its readiness wakes the event loop again and again; a look for a reply above
    // has read it, and without one (while no recording runs) it is read here. An end of the
    // connection is found the same way.
    for (xcb_generic_event_t* event = looked ? xcb_poll_for_queued_event(connection_) : xcb_poll_for_event(connection_);
         event; event = xcb_poll_for_queued_event(connection_))
        std::free(event);
    if (xcb_connection_has_error(connection_))
        lost_();
}

}  // namespace input
