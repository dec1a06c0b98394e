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
struct Step {
    enum Op { Start, Stop, Anchor, Due, Arrived, ArrivedAll } op;
    int start = 0;
    int64_t server = 0;  // Anchor: the clock's value; Arrived: the tick
    int64_t local = 0;   // Anchor: when the question was sent; Due: now
    Ticks due = {};      // Due: what is to be asked for
    bool tick = false;   // Arrived: whether it is a tick
};

Step StartRecording() { return {Step::Start}; }
Step StopRecording() { return {Step::Stop}; }
Step AnchorAt(int start, int64_t server, int64_t sentAt) { return {Step::Anchor, start, server, sentAt}; }
Step DueAt(int64_t now, Ticks due) { return {Step::Due, 0, 0, now, std::move(due)}; }
Step Reading(int start, int64_t tick, bool isTick) { return {Step::Arrived, start, tick, 0, {}, isTick}; }
// Every reading asked for so far comes back, each a tick of its recording.
Step AllReadings() { return {Step::ArrivedAll}; }

struct Script {
    const char* name;
    std::vector<Step> steps;
};

class ReadingScheduleScripts : public testing::TestWithParam<Script> {};

TEST_P(ReadingScheduleScripts, AsksForAndGivesTheTicksOfItsGrid)
{
    ReadingSchedule schedule;
    std::vector<uint32_t> generations;
    std::vector<std::pair<uint32_t, int64_t>> asked;
    int number = 0;
    for (const Step& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++number));
        switch (step.op) {
        case Step::Start: generations.push_back(schedule.Start()); break;
        case Step::Stop: schedule.Stop(); break;
        case Step::Anchor: schedule.Anchor(generations.at(size_t(step.start)), step.server, step.local); break;
        case Step::Due: {
            const Ticks due = schedule.Due(step.local);
            EXPECT_EQ(due, step.due);
            for (int64_t tick : due)
                asked.emplace_back(schedule.Generation(), tick);
            break;
        }
        case Step::Arrived:
            EXPECT_EQ(schedule.Arrived(generations.at(size_t(step.start)), step.server), step.tick) << "tick " << step.server;
            break;
        case Step::ArrivedAll:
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
               {StartRecording(), DueAt(0, {}), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), DueAt(2, {})}},
        Script{"NothingWhenStoppedOrNeverStarted",
               {DueAt(0, {}), StartRecording(), StopRecording(), AnchorAt(0, 5000, 0), DueAt(1, {})}},
        Script{"ToppedUpABatchAtATimeOnTheSameGrid",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)),
                Reading(0, 5010, true), Reading(0, 5020, true), Reading(0, 5030, true), DueAt(35, {}),
                Reading(0, 5040, true), DueAt(45, Grid(5170, 4)),
                Reading(0, 5050, true), DueAt(55, {})}},
        Script{"AReadingIsNeverGivenTwiceNorOutOfOrder",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), Reading(0, 5010, true),
                Reading(0, 5010, false), Reading(0, 5030, true), Reading(0, 5020, false)}},
        Script{"AStopDropsWhatIsInFlight",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), Reading(0, 5010, true),
                StopRecording(), Reading(0, 5020, false), Reading(0, 5030, false)}},
        Script{"ANewStartIsANewGridAndDropsTheOldOnesReadings",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), StopRecording(), StartRecording(),
                // The old readings come back before the clock's answer, as the connection holds them.
                Reading(0, 5010, false), Reading(0, 5160, false), AnchorAt(0, 5163, 100), DueAt(100, {}),
                AnchorAt(1, 5163, 100), DueAt(101, Grid(5173, 16)), Reading(1, 5173, true)}},
        Script{"AnAnswerForAnEarlierStartDoesNotAnchorTheNewGrid",
               {StartRecording(), StopRecording(), StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, {}),
                AnchorAt(1, 7000, 2), DueAt(3, Grid(7010, 16))}},
        Script{"ASlowDisplayStartsAtTheFirstTickTheQuestionsCanReach",
               // 50 ms each way: by the time the questions get there the server stands at 5100.
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(100, Grid(5100, 16))}},
        Script{"ATickLateByLessThanAPeriodIsStillAskedFor",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(19, Grid(5010, 16))}},
        Script{"AfterFallingBehindTheGridGoesOnAheadInsteadOfMakingUpPastTicks",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), AllReadings(),
                // Busy for half a second: every reading in flight was taken, none asked for since.
                DueAt(500, Grid(5500, 16)), AllReadings(), DueAt(501, Grid(5660, 16))}},
        Script{"ReadingsTakenAtTheirTicksAreGivenEvenWhenTheyComeLate",
               {StartRecording(), AnchorAt(0, 5000, 0), DueAt(1, Grid(5010, 16)), DueAt(400, {}), AllReadings(),
                DueAt(401, Grid(5410, 16))}}),
    [](const testing::TestParamInfo<Script>& info) { return std::string(info.param.name); });

}  // namespace
