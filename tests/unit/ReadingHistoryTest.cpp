// Raw presses ordered against the readings the recorder's ticks are given, by the server's time,
// as they come from a server whose readings and press events take two connections, in either
// order: a press belongs to the first reading taken at or after it. Told with that reading when
// it comes later; told at once when it came first and found the button up (a quick click between
// two readings); not told again when it found the button down, which the recorder saw.
#include "input/ReadingHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using input::ReadingHistory;

// One step, in the order the program hears of it.
struct HistoryStep {
    enum { Reading, Press } kind;
    uint32_t serverMs;
    bool left;       // Press: which button
    bool leftDown;   // Reading: what it found
    bool rightDown;
};

HistoryStep ReadingAt(uint32_t ms, bool leftDown = false, bool rightDown = false) { return {HistoryStep::Reading, ms, false, leftDown, rightDown}; }
HistoryStep LeftPress(uint32_t ms) { return {HistoryStep::Press, ms, true, false, false}; }
HistoryStep RightPress(uint32_t ms) { return {HistoryStep::Press, ms, false, false, false}; }

struct HistoryCase {
    const char* name;
    std::vector<HistoryStep> steps;
    // What the recorder is told, a line per step that tells it anything: "press left now",
    // "left with the reading at 1010".
    std::vector<std::string> told;
};

std::vector<std::string> Play(const std::vector<HistoryStep>& steps)
{
    ReadingHistory history;
    std::vector<std::string> told;
    for (const HistoryStep& step : steps) {
        if (step.kind == HistoryStep::Press) {
            const auto verdict = history.Pressed(step.serverMs, step.left);
            if (verdict == ReadingHistory::Press::News)
                told.push_back(std::string(step.left ? "left" : "right") + " now");
        } else {
            const auto due = history.Given(step.serverMs, step.leftDown, step.rightDown);
            for (bool left : {true, false}) {
                if (left ? due.left : due.right)
                    told.push_back(std::string(left ? "left" : "right") + " with the reading at " + std::to_string(step.serverMs));
            }
        }
    }
    return told;
}

class PressOrder : public testing::TestWithParam<HistoryCase> {};

TEST_P(PressOrder, APressIsToldWithTheFirstReadingTakenAfterIt)
{
    EXPECT_EQ(Play(GetParam().steps), GetParam().told);
}

constexpr uint32_t NearWrap = 0xffffffffu - 15;

INSTANTIATE_TEST_SUITE_P(
    Orders, PressOrder,
    testing::Values(
        // The usual order: the press comes before the reading of its tick.
        HistoryCase{"BeforeItsReading", {ReadingAt(1000), LeftPress(1003), ReadingAt(1010, true)}, {"left with the reading at 1010"}},
        // A burst of readings taken before the press comes after it: none of them gets the press.
        HistoryCase{"ReadingsTakenBeforeItComeAfterIt",
             {LeftPress(1025), ReadingAt(1010), ReadingAt(1020), ReadingAt(1030, true)},
             {"left with the reading at 1030"}},
        // The reading that found the button down came first: the recorder saw the press then.
        HistoryCase{"HeldAcrossAReadingGivenFirst", {ReadingAt(1010, true), ReadingAt(1020), LeftPress(1004)}, {}},
        HistoryCase{"RightHeldAcrossAReadingGivenFirst", {ReadingAt(1010, false, true), RightPress(1004)}, {}},
        // Pressed and released between two readings given first: only the press tells of it.
        HistoryCase{"QuickClickBetweenReadingsGivenFirst", {ReadingAt(1000), ReadingAt(1010), ReadingAt(1020), LeftPress(1013)},
             {"left now"}},
        // The first reading at or after the press decides, not an earlier one that found it down.
        HistoryCase{"EarlierReadingFoundItDown", {ReadingAt(1000, true), ReadingAt(1010), LeftPress(1005)}, {"left now"}},
        HistoryCase{"PressAtTheReadingsOwnMillisecond", {ReadingAt(1010, true), LeftPress(1010)}, {}},
        // The other button's state says nothing of this one.
        HistoryCase{"OtherButtonDown", {ReadingAt(1010, false, true), LeftPress(1004)}, {"left now"}},
        HistoryCase{"BothWaitForTheirReadings", {LeftPress(1012), RightPress(1021), ReadingAt(1020), ReadingAt(1030)},
             {"left with the reading at 1020", "right with the reading at 1030"}},
        // X's milliseconds wrap after 49.7 days.
        HistoryCase{"AcrossTheWrap", {ReadingAt(NearWrap + 10, true), ReadingAt(4), LeftPress(NearWrap + 12)}, {"left now"}},
        HistoryCase{"WaitingAcrossTheWrap", {LeftPress(NearWrap + 12), ReadingAt(NearWrap + 10), ReadingAt(4)},
             {"left with the reading at 4"}}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

TEST(ReadingHistory, AReadingOnThePressesOwnConnectionTakesAllThatWait)
{
    ReadingHistory history;
    EXPECT_EQ(history.Pressed(1012, true), ReadingHistory::Press::Waiting);
    EXPECT_EQ(history.Pressed(1013, false), ReadingHistory::Press::Waiting);
    const auto due = history.TakeWaiting();
    EXPECT_TRUE(due.left);
    EXPECT_TRUE(due.right);
    EXPECT_FALSE(history.Given(1020, false, false).left) << "told once";
}

TEST(ReadingHistory, ANewRecordingForgetsWhatWasGivenAndWhatWaits)
{
    ReadingHistory history;
    history.Given(1010, true, true);
    history.Pressed(1030, true);
    history.Clear();
    EXPECT_EQ(history.Pressed(1004, true), ReadingHistory::Press::Waiting);
    EXPECT_FALSE(history.Given(1040, false, false).right);
}

}  // namespace
