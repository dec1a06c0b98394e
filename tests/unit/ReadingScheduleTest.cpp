#include "input/ReadingSchedule.h"

#include <gtest/gtest.h>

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
    enum Op { Start, Stop, Anchor, Clock, Due, Arrived, ArrivedAll } op;
    int start = 0;
    int64_t server = 0;  // Anchor, Clock: the clock's value; Arrived: the tick
    int64_t local = 0;   // Anchor: when the question was sent; Clock: when the answer came; Due: now
    Ticks due = {};      // Due: what is to be asked for
    bool tick = false;   // Arrived: whether it is a tick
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
        // machine slept), so the grid goes on where it was rather than ask for ticks it may not
        // reach for a long time.
        Script{"AfterASilenceTheGridGoesOnWhereItWasUntilTheServersClockIsHeard",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                DueAt(500, Grid(5010 + 10 * InFlight, InFlight))}},
        // The server's clock has fallen behind the local one (it runs slower, or stood still for
        // a while): the grid follows the server's and asks for no tick it has not reached.
        Script{"FollowsTheServersClock",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, InFlight)), AllReadings(),
                ClockAt(0, 5220, 400), DueAt(401, Grid(5230, InFlight))}}),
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
