#include "input/x11/ServerClock.h"

#include "input/x11/StreamOrder.h"
#include "input/x11/SystemCounters.h"
#include "input/x11/XInputVersion.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <xcb/xcbext.h>
#include <xcb/xinput.h>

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

// "counter >= value", with no CounterNotify events: the reply after the await is all the clock
// needs.
xcb_sync_waitcondition_t CounterReaches(xcb_sync_counter_t counter, int64_t value)
{
    xcb_sync_waitcondition_t condition{};
    condition.trigger.counter = counter;
    condition.trigger.wait_type = XCB_SYNC_VALUETYPE_ABSOLUTE;
    condition.trigger.wait_value = SyncValue(value);
    condition.trigger.test_type = XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON;
    condition.event_threshold = SyncValue(std::numeric_limits<int64_t>::max());
    return condition;
}

// The clock's questions at start-up, asked together: one round trip on a far display.
struct OpeningAnswers {
    xcb_sync_initialize_reply_t* sync = nullptr;
    xcb_sync_list_system_counters_reply_t* counters = nullptr;
    xcb_input_xi_query_version_reply_t* xinput = nullptr;
    ~OpeningAnswers()
    {
        std::free(sync);
        std::free(counters);
        std::free(xinput);
    }
};

void AskOpeningQuestions(xcb_connection_t* connection, OpeningAnswers& answers)
{
    const xcb_sync_initialize_cookie_t sync = xcb_sync_initialize(connection, XCB_SYNC_MAJOR_VERSION, XCB_SYNC_MINOR_VERSION);
    const xcb_sync_list_system_counters_cookie_t counters = xcb_sync_list_system_counters(connection);
    // Raw events during other programs' grabs come only to a client that announces 2.1 or later.
    const xcb_query_extension_reply_t* xi = xcb_get_extension_data(connection, &xcb_input_id);
    const bool hasXInput = xi && xi->present;
    xcb_input_xi_query_version_cookie_t xinput{};
    if (hasXInput)
        xinput = xcb_input_xi_query_version(connection, AnnouncedXInputMajor, AnnouncedXInputMinor);
    answers.sync = xcb_sync_initialize_reply(connection, sync, nullptr);
    answers.counters = xcb_sync_list_system_counters_reply(connection, counters, nullptr);
    if (hasXInput)
        answers.xinput = xcb_input_xi_query_version_reply(connection, xinput, nullptr);
}

}  // namespace

std::unique_ptr<ServerClock> ServerClock::Open(const char* displayName, xcb_connection_t* control, void (*lost)(),
                                               std::string& why)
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
    xcb_prefetch_extension_data(connection, &xcb_sync_id);
    xcb_prefetch_extension_data(connection, &xcb_input_id);
    const xcb_query_extension_reply_t* sync = xcb_get_extension_data(connection, &xcb_sync_id);
    if (!sync || !sync->present)
        return fail("the X server has no SYNC extension");
    OpeningAnswers answers;
    AskOpeningQuestions(connection, answers);
    if (!answers.sync)
        return fail("the X server's SYNC extension does not answer");
    const xcb_sync_counter_t servertime = answers.counters ? FindSystemCounter(*answers.counters, "SERVERTIME") : XCB_NONE;
    if (servertime == XCB_NONE)
        return fail("the X server has no SERVERTIME counter");
    if (!answers.xinput || answers.xinput->major_version < 2)
        return fail("the X server's XInput 2 does not answer the clock's connection");
    const xcb_window_t root = RootOf(connection, screenNumber);
    if (root == XCB_NONE)
        return fail("the X server has no such screen");
    // The other connection sets the counter: it needs SYNC's number there too.
    const xcb_query_extension_reply_t* controlSync = xcb_get_extension_data(control, &xcb_sync_id);
    if (!controlSync || !controlSync->present)
        return fail("the X server has no SYNC extension");
    const xcb_sync_counter_t takeBack = xcb_generate_id(connection);
    xcb_sync_create_counter(connection, takeBack, SyncValue(0));
    return std::unique_ptr<ServerClock>(new ServerClock(connection, root, servertime, takeBack, control, lost));
}

ServerClock::ServerClock(xcb_connection_t* connection, xcb_window_t root, xcb_sync_counter_t servertime,
                         xcb_sync_counter_t takeBack, xcb_connection_t* control, void (*lost)())
    : connection_(connection)
    , root_(root)
    , servertime_(servertime)
    , takeBack_(takeBack)
    , control_(control)
    , lost_(lost)
{
    Flush();
}

ServerClock::~ServerClock()
{
    delete notifier_.data();
    delete recheck_.data();
    for (xcb_generic_event_t* event : held_)
        std::free(event);
    // The counter goes with the connection.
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

void ServerClock::Flush()
{
    if (xcb_flush(connection_) <= 0)
        lost_();
}

void ServerClock::Start()
{
    Watch();
    const uint32_t generation = schedule_.Start();
    // The first question goes first, and nothing waits on this thread after it: its round trip
    // is the display's, which sets how far ahead the readings are asked for.
    const int64_t sentMs = LocalMs();
    const unsigned int sequence = xcb_sync_query_counter(connection_, servertime_).sequence;
    asked_.push_back({Question::Anchor, generation, 0, sentMs, sequence});
    firstAsked_ = false;
    lastLookMs_ = sentMs;
    if (listening_)
        AskReading(0, true);
    Flush();
}

void ServerClock::Stop()
{
    const bool inFlight =
        std::any_of(asked_.begin(), asked_.end(), [](const Question& asked) { return asked.kind == Question::Reading; });
    schedule_.Stop();
    firstAsked_ = true;
    if (recheck_)
        recheck_->stop();
    if (!inFlight)
        return;
    // Lets every await still held go; their readings come back at once and are dropped.
    xcb_sync_set_counter(control_, takeBack_, SyncValue(++takenBack_));
    if (xcb_flush(control_) <= 0)
        lost_();
}

void ServerClock::Listen(bool listening)
{
    if (listening == listening_)
        return;
    listening_ = listening;
    ++listenings_;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, 0};
    if (listening) {
        mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS |
                    XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
    }
    // An empty mask asks for none.
    const unsigned int selected = xcb_input_xi_select_events(connection_, root_, 1, &mask.head).sequence;
    if (listening) {
        listenedFrom_ = selected;
        // Unheard, a release would leave a key down for good: from here on the keys are down as
        // the keyboard has them, and then as raw events tell.
        const unsigned int sequence = xcb_query_keymap(connection_).sequence;
        asked_.push_back({Question::Keymap, listenings_, 0, LocalMs(), sequence});
        if (schedule_.Running() && !firstAsked_)
            AskReading(0, true);
    } else {
        for (xcb_generic_event_t* event : held_)
            std::free(event);
        held_.clear();
    }
    Flush();
}

void ServerClock::AskReading(int64_t tick, bool first)
{
    const xcb_sync_waitcondition_t conditions[] = {CounterReaches(servertime_, tick),
                                                   CounterReaches(takeBack_, takenBack_ + 1)};
    // The grid's first reading is taken right behind the question of the clock's value: no await.
    if (!first)
        xcb_sync_await(connection_, 2, conditions);
    const unsigned int sequence = xcb_query_pointer(connection_, root_).sequence;
    Question question{Question::Reading, schedule_.Generation(), tick, LocalMs(), sequence};
    question.first = first;
    asked_.push_back(question);
    firstAsked_ = firstAsked_ || first;
}

void ServerClock::AskClock(int kind, int64_t tick, int64_t sentMs)
{
    const unsigned int sequence = xcb_sync_query_counter(connection_, servertime_).sequence;
    asked_.push_back({Question::Kind(kind), schedule_.Generation(), tick, sentMs, sequence});
}

void ServerClock::TopUp()
{
    const int64_t now = LocalMs();
    const bool reclock = schedule_.WantsClock(now);
    if (reclock) {
        AskClock(Question::Reclock, 0, now);
        schedule_.AskedClock();
    }
    const std::vector<int64_t> due = schedule_.Due(now);
    for (int64_t tick : due)
        AskReading(tick, false);
    // Where the server's clock stands after the batch's last reading, to keep in step with it.
    if (!due.empty())
        AskClock(Question::Clock, due.back(), now);
    if (reclock || !due.empty())
        Flush();
}

void ServerClock::HoldEvents(bool read)
{
    for (xcb_generic_event_t* event = read ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_);
         event; event = xcb_poll_for_queued_event(connection_)) {
        // Only raw input is the program's. The server sends some events to every client
        // (MappingNotify when the pointer's buttons or the keyboard are mapped anew), and an
        // await that fails sends an error, which the reply after it stands in for: all dropped.
        // They must be read off the socket all the same, or its readiness wakes the event loop
        // again and again.
        // A raw event the server made before it read this listening's selection is one the last
        // listening was sent and not yet read when it stopped: that recording's, not this one's.
        if (listening_ && (event->response_type & 0x7f) == XCB_GE_GENERIC &&
            !EventBeforeReply(event->full_sequence, listenedFrom_))
            held_.push_back(event);
        else
            std::free(event);
    }
}

void ServerClock::TellEventsBefore(unsigned int sequence)
{
    // A nested event loop run by a listener can come back here: each event leaves first.
    while (!held_.empty() && EventBeforeReply(held_.front()->full_sequence, sequence)) {
        xcb_generic_event_t* event = held_.front();
        held_.pop_front();
        if (listener_)
            listener_->Heard(*event);
        std::free(event);
    }
}

void ServerClock::TakeReplies()
{
    // A tick may run a nested event loop (a failure box) that takes later replies itself, and may
    // stop or start the clock: each question leaves the queue before its tick runs.
    //
    // The socket is read when a reply is looked for and not yet in: by the first look, which the
    // socket's readiness (or the recheck) brought here, and by a later one only while its reading
    // can have come by the schedule's reckoning. A reply still on its way makes the socket ready
    // again when it comes. The reckoning can be wrong (the server's clock ran apart), so a look
    // that stops on the reckoning is followed by another a few periods later unless a reply comes
    // first.
    const int64_t now = LocalMs();
    if (schedule_.Running() && now - lastLookMs_ > ReadingSchedule::HeldUpMs)
        schedule_.HeldUp();
    lastLookMs_ = now;
    bool looked = false;
    bool reckoned = false;
    while (!asked_.empty()) {
        const Question question = asked_.front();
        if (looked && question.kind == Question::Reading &&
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
        // Everything the server sent before the reply has been read off the socket with it.
        HoldEvents(false);
        TellEventsBefore(question.sequence);
        Answer(question, reply);
    }
    if (recheck_) {
        if (reckoned)
            recheck_->start(RecheckMs);
        else
            recheck_->stop();
    }
    // Events after the last reply wait for the reading they belong to. Without a look for a reply
    // (while no recording runs) the socket is read here; an end of the connection is found so.
    HoldEvents(!looked);
    if (xcb_connection_has_error(connection_))
        lost_();
}

void ServerClock::Answer(const Question& question, void* reply)
{
    if (question.kind == Question::Keymap) {
        if (reply && listener_ && listening_ && question.generation == listenings_)
            listener_->KeysDown(*static_cast<xcb_query_keymap_reply_t*>(reply));
        std::free(reply);
        return;
    }
    if (question.kind == Question::Reading) {
        AnswerReading(question, static_cast<xcb_query_pointer_reply_t*>(reply));
        return;
    }
    if (reply)
        AnswerClock(question, ValueOf(static_cast<xcb_sync_query_counter_reply_t*>(reply)->counter_value));
    std::free(reply);
    TopUp();
}

void ServerClock::AnswerClock(const Question& question, int64_t serverMs)
{
    const int64_t now = LocalMs();
    if (question.kind == Question::Clock) {
        schedule_.Clocked(question.generation, serverMs, question.tick, now);
    } else if (question.kind == Question::Reclock) {
        schedule_.Reclocked(question.generation, serverMs, question.sentMs, now);
    } else {
        schedule_.Anchor(question.generation, serverMs, question.sentMs, now);
        // The reading asked right behind it was taken at the same moment.
        for (Question& asked : asked_) {
            if (asked.first && asked.generation == question.generation)
                asked.tick = serverMs;
        }
    }
}

void ServerClock::AnswerReading(const Question& question, xcb_query_pointer_reply_t* pointer)
{
    const bool tick = schedule_.Arrived(question.generation, question.tick) && pointer;
    Reading reading;
    if (pointer)
        reading = {bool(pointer->same_screen), pointer->root_x, pointer->root_y, pointer->mask, question.tick};
    std::free(pointer);
    // The next questions go out before the tick runs, so the server never runs short.
    TopUp();
    if (tick && listener_)
        listener_->Tick(reading);
}

}  // namespace input
