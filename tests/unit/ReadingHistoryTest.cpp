// Raw presses ordered against the readings the recorder's ticks were given, by the server's time,
// as they come from a server whose readings and press events take two connections: a press heard
// only after a reading that found its button down was counted by that reading; one heard after
// readings that all found the button up (a quick click between them) is news.
#include "input/ReadingHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Given {
    uint32_t serverMs;
    bool leftDown;
    bool rightDown;
};

struct Case {
    const char* name;
    std::vector<Given> given;  // the readings given to ticks, in order
    uint32_t pressMs;          // when the server saw the press
    bool left;
    bool news;
};

class LatePress : public testing::TestWithParam<Case> {};

TEST_P(LatePress, IsNewsOnlyWhenNoReadingAfterItFoundTheButtonDown)
{
    const Case& row = GetParam();
    input::ReadingHistory history;
    for (const Given& given : row.given)
        history.Given(given.serverMs, given.leftDown, given.rightDown);
    EXPECT_EQ(history.IsNews(row.pressMs, row.left), row.news);
}

constexpr uint32_t NearWrap = 0xffffffffu - 15;

INSTANTIATE_TEST_SUITE_P(
    Bursts, LatePress,
    testing::Values(
        // The usual order: the press comes before the reading of its tick.
        Case{"BeforeAnyReading", {}, 1000, true, true},
        Case{"AfterTheLastReading", {{1000, false, false}, {1010, false, false}}, 1013, true, true},
        // A burst: a reading found the button down, a later one up, then the press is heard.
        Case{"HeldAcrossAReadingGivenFirst", {{1010, true, false}, {1020, false, false}}, 1004, true, false},
        Case{"RightHeldAcrossAReadingGivenFirst", {{1010, false, true}, {1020, false, false}}, 1004, false, false},
        // Pressed and released between two readings given first: only the press tells of it.
        Case{"QuickClickBetweenReadingsGivenFirst", {{1000, false, false}, {1010, false, false}, {1020, true, false}}, 1003,
             true, true},
        // The first reading at or after the press decides, not an earlier one that found it down.
        Case{"EarlierReadingFoundItDown", {{1000, true, false}, {1010, false, false}}, 1005, true, true},
        Case{"PressAtTheReadingsOwnMillisecond", {{1010, true, false}}, 1010, true, false},
        // The other button's state at that reading says nothing of this one.
        Case{"OtherButtonDown", {{1010, false, true}}, 1004, true, true},
        // X's milliseconds wrap after 49.7 days.
        Case{"AcrossTheWrap", {{NearWrap + 10, true, false}, {4, false, false}}, NearWrap + 12, true, true},
        Case{"HeldAcrossTheWrap", {{4, true, false}}, NearWrap + 12, true, false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(ReadingHistory, ANewRecordingForgetsTheReadingsGivenBefore)
{
    input::ReadingHistory history;
    history.Given(1010, true, true);
    history.Clear();
    EXPECT_TRUE(history.IsNews(1004, true));
    EXPECT_TRUE(history.IsNews(1004, false));
}

}  // namespace
