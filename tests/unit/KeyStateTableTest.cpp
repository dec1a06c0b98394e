#include "input/Input.h"
#include "input/KeyStateTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using input::KEY_DOWN_NOW;
using input::KEY_PRESSED_SINCE;
using input::VK_K;
using input::VK_LBUTTON;
using input::VK_RBUTTON;

namespace {

// What arrives for one key, and what the queries in between answer.
struct Step {
    enum Op { Press, Release, ReadDown, ReadUp, Query } op;
    int key;
    uint16_t answer = 0;  // Query only
};

struct Case {
    const char* name;
    std::vector<Step> steps;
};

class KeyStateTableCases : public testing::TestWithParam<Case> {};

TEST_P(KeyStateTableCases, AnswersAsGetAsyncKeyState)
{
    input::KeyStateTable table;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        switch (step.op) {
        case Step::Press: table.Press(step.key); break;
        case Step::Release: table.Release(step.key); break;
        case Step::ReadDown: table.SetDown(step.key, true); break;
        case Step::ReadUp: table.SetDown(step.key, false); break;
        case Step::Query: EXPECT_EQ(table.Query(step.key), step.answer) << "query at step " << index; break;
        }
        ++index;
    }
}

const uint16_t Both = KEY_DOWN_NOW | KEY_PRESSED_SINCE;

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyStateTableCases,
    testing::Values(
        Case{"NeverPressed", {{Step::Query, VK_K, 0}}},
        Case{"TapBetweenQueriesIsSeenOnce",
             {{Step::Press, VK_K}, {Step::Release, VK_K}, {Step::Query, VK_K, KEY_PRESSED_SINCE}, {Step::Query, VK_K, 0}}},
        Case{"HeldStaysDownAfterThePressIsTold",
             {{Step::Press, VK_LBUTTON}, {Step::Query, VK_LBUTTON, Both}, {Step::Query, VK_LBUTTON, KEY_DOWN_NOW},
              {Step::Release, VK_LBUTTON}, {Step::Query, VK_LBUTTON, 0}}},
        // A reading taken after a quick click finds the button up; the click is not lost.
        Case{"ReadingUpKeepsAPressNotYetTold",
             {{Step::Press, VK_RBUTTON}, {Step::ReadUp, VK_RBUTTON}, {Step::Query, VK_RBUTTON, KEY_PRESSED_SINCE}}},
        // Down since before anything was watched: down, but not newly pressed.
        Case{"ReadingDownWithoutAPress", {{Step::ReadDown, VK_LBUTTON}, {Step::Query, VK_LBUTTON, KEY_DOWN_NOW}}},
        Case{"KeysAreApart",
             {{Step::Press, VK_LBUTTON}, {Step::Query, VK_RBUTTON, 0}, {Step::Query, VK_K, 0},
              {Step::Query, VK_LBUTTON, Both}}},
        Case{"PressAgainWhileHeldIsNewlyPressed",
             {{Step::Press, VK_K}, {Step::Query, VK_K, Both}, {Step::Press, VK_K}, {Step::Query, VK_K, Both}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
