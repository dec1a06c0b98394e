#include "input/x11/PressesOnScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using input::PressesOnScreen;
using Told = PressesOnScreen::Told;

// One reading of a button: where the pointer was, whether the button was down and pressed since
// the reading before; and what the program is told of it.
struct Reading {
    bool onScreen;
    bool down;
    bool pressed;
    Told told;
};
struct Case {
    const char* name;
    std::vector<Reading> readings;
};

void PrintTo(const Told& told, std::ostream* out)
{
    *out << (told.down ? "down" : "up") << (told.pressed ? ", pressed" : "");
}

class PressesOnScreenCases : public testing::TestWithParam<Case> {};

TEST_P(PressesOnScreenCases, TellOnlyPressesMadeOnTheProgramsScreen)
{
    PressesOnScreen presses;
    int number = 0;
    for (const Reading& reading : GetParam().readings) {
        SCOPED_TRACE("reading " + std::to_string(++number));
        EXPECT_EQ(presses.Read(reading.onScreen, reading.down, reading.pressed), reading.told);
    }
}

constexpr bool Here = true;
constexpr bool Elsewhere = false;
const Told Up{false, false};
const Told Down{true, false};
const Told Pressed{true, true};
const Told QuickPress{false, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, PressesOnScreenCases,
    testing::Values(
        Case{"OnItsScreenAsTheyCome", {{Here, true, true, Pressed}, {Here, true, false, Down}, {Here, false, false, Up}}},
        Case{"AQuickPressOnItsScreen", {{Here, false, true, QuickPress}}},
        Case{"AQuickPressElsewhereIsNone", {{Elsewhere, false, true, Up}, {Here, false, false, Up}}},
        Case{"APressElsewhereHeldOntoItsScreenIsNone",
             {{Elsewhere, true, true, Up}, {Here, true, false, Up}, {Here, true, false, Up}, {Here, false, false, Up},
              {Here, true, true, Pressed}}},
        Case{"AButtonHeldElsewhereCountsOnlyOnceReleasedAndPressedAgain",
             {{Elsewhere, true, false, Up}, {Here, true, true, Pressed}}},
        Case{"APressHeldFromItsScreenToAnotherIsNotTold",
             {{Here, true, true, Pressed}, {Elsewhere, true, false, Up}, {Here, true, false, Up}, {Here, false, false, Up}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
