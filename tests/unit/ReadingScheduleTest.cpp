#include "input/ReadingSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using input::ReadingSchedule;
using Ticks = std::vector<int64_t>;

// The ticks from first on, every period, count of them.
Ticks Grid(int64_t first, int count)
{
    Ticks ticks;
    for (int i = 0; i < count; ++i)
        ticks.push_back(first + i * ReadingSchedule::Period);
    return ticks;
}

// One step of a script, on a local clock in milliseconds. `start` names a recording by the
// order of its Start (0 the first).
struct ScheduleStep {
    enum Op { Start, Stop, Anchor, Clock, Due, Arrived, ArrivedAll, WantsClock, Reclock, HeldUp } op;
    int start = 0;
    int64_t server = 0;  // Anchor, Clock: the clock's value; Arrived: the tick
    int64_t local = 0;   // Anchor, Reclock: when the question was sent; Clock: when the answer came; Due: now
    Ticks due = {};      // Due: what is to be asked for
    bool tick = false;   // Arrived: whether it is a tick; WantsClock: whether it wants the clock
    int64_t received = 0;  // Reclock: when the answer came
};

ScheduleStep StartRecording() { return {ScheduleStep::Start}; }
ScheduleStep StopRecording() { return {ScheduleStep::Stop}; }
ScheduleStep AnchorAt(int start, int64_t server, int64_t sentAt) { return {ScheduleStep::Anchor, start, server, sentAt}; }
// The server's clock read server right after a reading at that tick, and the answer came at local.
ScheduleStep ClockAt(int start, int64_t server, int64_t local) { return {ScheduleStep::Clock, start, server, local}; }
ScheduleStep DueAt(int64_t now, Ticks due) { return {ScheduleStep::Due, 0, 0, now, std::move(due)}; }
ScheduleStep Reading(int start, int64_t tick, bool isTick) { return {ScheduleStep::Arrived, start, tick, 0, {}, isTick}; }
// Every reading asked for so far comes back, each a tick of its recording.
ScheduleStep AllReadings() { return {ScheduleStep::ArrivedAll}; }
// Whether the schedule wants the server's clock asked anew at local time now; when it does, it is.
ScheduleStep WantsClockAt(int64_t now, bool wants) { return {ScheduleStep::WantsClock, 0, 0, now, {}, wants}; }
// The clock asked anew at local sentAt read server, and the answer came at receivedAt.
ScheduleStep ReclockAt(int start, int64_t server, int64_t sentAt, int64_t receivedAt)
{
    return {ScheduleStep::Reclock, start, server, sentAt, {}, false, receivedAt};
}
// The program was held up.
ScheduleStep HeldUpHere() { return {ScheduleStep::HeldUp}; }

constexpr int InFlight = ReadingSchedule::InFlight;
constexpr int Batch = ReadingSchedule::Batch;

// The steps, with count readings of one recording from first on, each a tick, in between.
std::vector<ScheduleStep> With(std::vector<ScheduleStep> before, int start, int64_t first, int count, std::vector<ScheduleStep> after)
{
    for (int64_t tick : Grid(first, count))
        before.push_back(Reading(start, tick, true));
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

struct Script {
    const char* name;
    std::vector<ScheduleStep> steps;
};

class ReadingScheduleScripts : public testing::TestWithParam<Script> {};

TEST_P(ReadingScheduleScripts, AsksForAndGivesTheTicksOfItsGrid)
{
    ReadingSchedule schedule;
    std::vector<uint32_t> generations;
    std::vector<std::pair<uint32_t, int64_t>> asked;
    int number = 0;
    for (const ScheduleStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        switch (step.op) {
        case ScheduleStep::Start: generations.push_back(schedule.Start()); break;
        case ScheduleStep::Stop: schedule.Stop(); break;
        case ScheduleStep::Anchor: schedule.Anchor(generations.at(size_t(step.start)), step.server, step.local, step.local); break;
        case ScheduleStep::Clock:
            schedule.Clocked(generations.at(size_t(step.start)), step.server, step.server, step.local);
            break;
        case ScheduleStep::Due: {
            const Ticks due = schedule.Due(step.local);
            EXPECT_EQ(due, step.due);
            for (int64_t tick : due)
                asked.emplace_back(schedule.Generation(), tick);
            break;
        }
        case ScheduleStep::Arrived:
            EXPECT_EQ(schedule.Arrived(generations.at(size_t(step.start)), step.server), step.tick) << "tick " << step.server;
            break;
        case ScheduleStep::ArrivedAll:
            for (const auto& [generation, tick] : asked)
                EXPECT_TRUE(schedule.Arrived(generation, tick)) << "tick " << tick;
            asked.clear();
            break;
        case ScheduleStep::WantsClock:
            EXPECT_EQ(schedule.WantsClock(step.local), step.tick);
            if (schedule.WantsClock(step.local))
                schedule.AskedClock();
            break;
        case ScheduleStep::Reclock:
            schedule.Reclocked(generations.at(size_t(step.start)), step.server, step.local, step.received);
            break;
        case ScheduleStep::HeldUp: schedule.HeldUp(); break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ReadingScheduleScripts,
    testing::Values(
        Script{"NothingBeforeTheClockIsRead",
               {StartRecording(), DueAt(0, {}), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), DueAt(2, {})}},
        Script{"NothingWhenStoppedOrNeverStarted",
               {DueAt(0, {}), StartRecording(), StopRecording(), AnchorAt(0, 5000, 0), DueAt(1, {})}},
        Script{"ToppedUpABatchAtATimeOnTheSameGrid",
               With({StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight))}, 0, 5010, Batch - 1,
                    {DueAt(5 + 10 * Batch, {}), Reading(0, 5000 + 10 * Batch, true),
                     DueAt(15 + 10 * Batch, Grid(5010 + 10 * InFlight, Batch)), Reading(0, 5010 + 10 * Batch, true),
                     DueAt(25 + 10 * Batch, {})})},
        Script{"AReadingIsNeverGivenTwiceNorOutOfOrder",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), Reading(0, 5010, true),
                Reading(0, 5010, false), Reading(0, 5030, true), Reading(0, 5020, false)}},
        Script{"AStopDropsWhatIsInFlight",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), Reading(0, 5010, true),
                StopRecording(), Reading(0, 5020, false), Reading(0, 5030, false)}},
        Script{"ANewStartIsANewGridAndDropsTheOldOnesReadings",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), StopRecording(), StartRecording(),
                // The old readings come back before the clock's answer, as the connection holds them.
                Reading(0, 5010, false), Reading(0, 5160, false), AnchorAt(0, 5163, 100), DueAt(100, {}),
                AnchorAt(1, 5163, 100), DueAt(101, Grid(5173, InFlight)), Reading(1, 5173, true)}},
        Script{"AnAnswerForAnEarlierStartDoesNotAnchorTheNewGrid",
               {StartRecording(), StopRecording(), StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, {}),
                AnchorAt(1, 7000, 2), DueAt(3, Grid(7010, InFlight))}},
        Script{"ASlowDisplayStartsAtTheFirstTickTheQuestionsCanReach",
               // 50 ms each way: by the time the questions get there the server stands at 5100.
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(100, Grid(5100, InFlight))}},
        Script{"ATickLateByLessThanAPeriodIsStillAskedFor",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(19, Grid(5010, InFlight))}},
        Script{"AfterFallingBehindTheGridGoesOnAheadInsteadOfMakingUpPastTicks",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                // Busy for half a second: every reading in flight was taken, none asked for since.
                ClockAt(0, 5500, 500), DueAt(500, Grid(5500, InFlight)), AllReadings(),
                DueAt(501, Grid(5500 + 10 * InFlight, InFlight))}},
        Script{"ReadingsTakenAtTheirTicksAreGivenEvenWhenTheyComeLate",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), DueAt(400, {}), AllReadings(),
                ClockAt(0, 5400, 400), DueAt(401, Grid(5410, InFlight))}},
        // Nothing heard of the server's clock for half a second: it may have stood still (its
        // machine slept), or the program was held up. Nothing is asked for until the clock is
        // heard anew; then the grid goes on from the first tick ahead of the server.
        Script{"AfterASilenceNothingIsAskedForUntilTheServersClockIsHeardAnew",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                DueAt(500, {}), WantsClockAt(500, true), WantsClockAt(501, false), DueAt(501, {}),
                ReclockAt(0, 5500, 500, 501), WantsClockAt(502, false), DueAt(502, Grid(5510, InFlight))}},
        // The program was held up while readings were in flight: the clock's answers it reads now
        // left the server long ago, and make its clock seem behind. Followed, the grid would ask for
        // ticks already past, all answered at one moment.
        Script{"AfterAHoldUpTheClocksAnswersReadLateAreNotFollowed",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), HeldUpHere(),
                ClockAt(0, 5220, 1000), AllReadings(), DueAt(1000, {}), WantsClockAt(1000, true),
                ReclockAt(0, 6000, 1000, 1001), DueAt(1001, Grid(6000, InFlight))}},
        // Held up for a moment, with readings still in flight: the clock is asked anew, and the
        // grid goes on meanwhile from the first tick still to come.
        Script{"AfterAShortHoldUpTheGridGoesOnFromTheTicksToComeAndAsksTheClock",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), HeldUpHere(),
                WantsClockAt(300, true), AllReadings(), DueAt(300, Grid(5300, InFlight))}},
        // An answer that puts the server's clock behind the reckoning is not followed (it may have
        // been read late) until the clock asked anew says the same.
        Script{"FollowsTheServersClockOnceAskedAnew",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                ClockAt(0, 5220, 400), WantsClockAt(400, true), ReclockAt(0, 5220, 400, 401),
                DueAt(401, Grid(5230, InFlight))}},
        // The server's clock ahead of the reckoning (its machine slept, and its clock jumped): it is
        // followed at once, with no tick made up.
        Script{"FollowsAServersClockThatJumpedAhead",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                ClockAt(0, 9000, 200), WantsClockAt(200, false), DueAt(201, Grid(9010, InFlight))}},
        // The clock asked anew answered late (behind every reading in flight, and later still):
        // the answer may have been read late too, so the clock is asked once more.
        Script{"AnAnswerOfTheClockReadLateIsAskedAgain",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(), DueAt(500, {}),
                WantsClockAt(500, true), ReclockAt(0, 5500, 500, 1500), DueAt(1500, {}), WantsClockAt(1500, true),
                ReclockAt(0, 6500, 1500, 1501), DueAt(1501, Grid(6500, InFlight))}},
        // A machine so busy that no answer is read in time: the second late one is believed,
        // and the recording goes on.
        Script{"OnAMachineTooBusyToReadAnAnswerInTimeTheSecondIsBelieved",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(), DueAt(500, {}),
                WantsClockAt(500, true), ReclockAt(0, 5500, 500, 1500), DueAt(1500, {}), WantsClockAt(1500, true),
                ReclockAt(0, 6000, 1500, 2500), WantsClockAt(2500, false), DueAt(2500, Grid(7500, InFlight))}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

// Whether a reading can be on the connection yet, so that the clock reads the socket only then:
// the grid anchored at server time 5000 by a question sent at local time 1000.
struct Looking {
    const char* name;
    bool currentRecording;
    int64_t tick;
    int64_t now;
    bool mayHaveCome;
};

class ReadingScheduleLooks : public testing::TestWithParam<Looking> {};

TEST_P(ReadingScheduleLooks, AReadingCanHaveComeOnlyOnceItsTickCanHaveBeenReached)
{
    const Looking& row = GetParam();
    ReadingSchedule schedule;
    const uint32_t old = schedule.Start();
    const uint32_t current = schedule.Start();
    schedule.Anchor(current, 5000, 1000, 1000);
    EXPECT_EQ(schedule.MayHaveCome(row.currentRecording ? current : old, row.tick, row.now), row.mayHaveCome);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ReadingScheduleLooks,
    testing::Values(Looking{"TheTickJustTaken", true, 5010, 1010, true},
                    // The usual case: the last reading came, the next one's tick is a period away.
                    Looking{"TheNextTickAPeriodAway", true, 5020, 1010, false},
                    Looking{"TheNextTickWithinTheClocksRounding", true, 5012, 1010, true},
                    // Late: the program was busy, both readings are in.
                    Looking{"ATickLongPassed", true, 5020, 1035, true},
                    Looking{"AnEarlierRecordingsReadingAtAnyTime", false, 9000, 1010, true}),
    [](const testing::TestParamInfo<Looking>& info) { return std::string(info.param.name); });

TEST(ReadingScheduleLooks, BeforeTheGridIsKnownOrWhenStoppedAnyReadingMayHaveCome)
{
    ReadingSchedule schedule;
    const uint32_t generation = schedule.Start();
    EXPECT_TRUE(schedule.MayHaveCome(generation, 99999, 0));
    schedule.Anchor(generation, 5000, 1000, 1000);
    schedule.Stop();
    EXPECT_TRUE(schedule.MayHaveCome(generation, 99999, 1000));
}

}  // namespace

namespace {

// Batches reported one after another, each late or in time: how far ahead the readings are asked
// for after each.
struct LeadCase {
    const char* name;
    std::vector<bool> late;
    std::vector<int> ahead;
};

class ReadingScheduleLead : public testing::TestWithParam<LeadCase> {};

TEST_P(ReadingScheduleLead, GrowsWithLateBatchesAndShrinksAgainAfterBatchesInTime)
{
    ReadingSchedule schedule;
    const uint32_t generation = schedule.Start();
    schedule.Anchor(generation, 5000, 0, 0);
    int64_t tick = 5000;
    std::vector<int> ahead;
    for (bool late : GetParam().late) {
        tick += 10 * Batch;
        // Answered right away, as the local clock sees it: only the reading's lateness differs.
        schedule.Clocked(generation, late ? tick + 10 : tick, tick, tick - 5000);
        ahead.push_back(schedule.AskedAhead());
    }
    EXPECT_EQ(ahead, GetParam().ahead);
}

// On a local display a batch and two ticks cover the round trip; InFlight is the least asked.
constexpr int Ahead(int lateBatches)
{
    return std::max(InFlight, Batch + 2 + lateBatches * Batch);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, ReadingScheduleLead,
    testing::Values(LeadCase{"InTimeStaysAtTheLeast", {false, false, false}, {Ahead(0), Ahead(0), Ahead(0)}},
                    LeadCase{"EachLateBatchAsksABatchMore", {true, true, true}, {Ahead(1), Ahead(2), Ahead(3)}},
                    LeadCase{"TenBatchesInTimeAskABatchLess",
                             {true, true, true, false, false, false, false, false, false, false, false, false, false},
                             {Ahead(1), Ahead(2), Ahead(3), Ahead(3), Ahead(3), Ahead(3), Ahead(3), Ahead(3), Ahead(3),
                              Ahead(3), Ahead(3), Ahead(3), Ahead(2)}},
                    LeadCase{"ALateBatchStartsTheCountAgain",
                             {true, true, false, false, false, false, false, false, false, false, false, true, false},
                             {Ahead(1), Ahead(2), Ahead(2), Ahead(2), Ahead(2), Ahead(2), Ahead(2), Ahead(2), Ahead(2),
                              Ahead(2), Ahead(2), Ahead(3), Ahead(3)}}),
    [](const testing::TestParamInfo<LeadCase>& info) { return std::string(info.param.name); });

// On a far display a recording starts a few batches further ahead than its round trip needs, and
// batches in time take them off again, one per OnTimeBatchesToShrink.
TEST(ReadingScheduleLead, OnAFarDisplayARecordingStartsFurtherAheadAndComesBack)
{
    ReadingSchedule schedule;
    const uint32_t generation = schedule.Start();
    // 300 ms there and back.
    schedule.Anchor(generation, 5000, 0, 300);
    const int needed = Batch + 30 + 2;
    EXPECT_EQ(schedule.AskedAhead(), needed + ReadingSchedule::StartBatches * Batch);
    int64_t tick = 5000;
    for (int batch = 0; batch < ReadingSchedule::StartBatches * ReadingSchedule::OnTimeBatchesToShrink; ++batch) {
        tick += 10 * Batch;
        schedule.Clocked(generation, tick, tick, tick - 5000 + 300);
    }
    EXPECT_EQ(schedule.AskedAhead(), needed);
}

// A new recording asks ahead as little as a fresh program does, whatever the last one met.
TEST(ReadingScheduleLead, ANewRecordingStartsWithTheLeastLead)
{
    ReadingSchedule schedule;
    uint32_t generation = schedule.Start();
    schedule.Anchor(generation, 5000, 0, 0);
    for (int batch = 1; batch <= 5; ++batch)
        schedule.Clocked(generation, 5000 + batch * 100 + 50, 5000 + batch * 100, batch * 100);
    EXPECT_EQ(schedule.AskedAhead(), Ahead(5));
    schedule.Stop();
    generation = schedule.Start();
    schedule.Anchor(generation, 9000, 4000, 4000);
    EXPECT_EQ(schedule.AskedAhead(), InFlight);
}

}  // namespace
