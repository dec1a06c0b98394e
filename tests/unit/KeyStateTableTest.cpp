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
struct KeyStep {
    enum Op { Press, Release, ReadDown, ReadUp, Query } op;
    int key;
    uint16_t answer = 0;  // Query only
};

struct KeyCase {
    const char* name;
    std::vector<KeyStep> steps;
};

class KeyStateTableCases : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateTableCases, AnswersAsGetAsyncKeyState)
{
    input::KeyStateTable table;
    int index = 0;
    for (const KeyStep& step : GetParam().steps) {
        switch (step.op) {
        case KeyStep::Press: table.Press(step.key); break;
        case KeyStep::Release: table.Release(step.key); break;
        case KeyStep::ReadDown: table.SetDown(step.key, true); break;
        case KeyStep::ReadUp: table.SetDown(step.key, false); break;
        case KeyStep::Query: EXPECT_EQ(table.Query(step.key), step.answer) << "query at step " << index; break;
        }
        ++index;
    }
}

const uint16_t Both = KEY_DOWN_NOW | KEY_PRESSED_SINCE;

INSTANTIATE_TEST_SUITE_P(
    Sequences, KeyStateTableCases,
    testing::Values(
        KeyCase{"NeverPressed", {{KeyStep::Query, VK_K, 0}}},
        KeyCase{"TapBetweenQueriesIsSeenOnce",
             {{KeyStep::Press, VK_K}, {KeyStep::Release, VK_K}, {KeyStep::Query, VK_K, KEY_PRESSED_SINCE}, {KeyStep::Query, VK_K, 0}}},
        KeyCase{"HeldStaysDownAfterThePressIsTold",
             {{KeyStep::Press, VK_LBUTTON}, {KeyStep::Query, VK_LBUTTON, Both}, {KeyStep::Query, VK_LBUTTON, KEY_DOWN_NOW},
              {KeyStep::Release, VK_LBUTTON}, {KeyStep::Query, VK_LBUTTON, 0}}},
        // A reading taken after a quick click finds the button up; the click is not lost.
        KeyCase{"ReadingUpKeepsAPressNotYetTold",
             {{KeyStep::Press, VK_RBUTTON}, {KeyStep::ReadUp, VK_RBUTTON}, {KeyStep::Query, VK_RBUTTON, KEY_PRESSED_SINCE}}},
        // Down since before anything was watched: down, but not newly pressed.
        KeyCase{"ReadingDownWithoutAPress", {{KeyStep::ReadDown, VK_LBUTTON}, {KeyStep::Query, VK_LBUTTON, KEY_DOWN_NOW}}},
        KeyCase{"KeysAreApart",
             {{KeyStep::Press, VK_LBUTTON}, {KeyStep::Query, VK_RBUTTON, 0}, {KeyStep::Query, VK_K, 0},
              {KeyStep::Query, VK_LBUTTON, Both}}},
        KeyCase{"PressAgainWhileHeldIsNewlyPressed",
             {{KeyStep::Press, VK_K}, {KeyStep::Query, VK_K, Both}, {KeyStep::Press, VK_K}, {KeyStep::Query, VK_K, Both}}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
