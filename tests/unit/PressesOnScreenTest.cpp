#include "input/x11/PressesOnScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using input::PressesOnScreen;
using ScreenTold = PressesOnScreen::Told;

// One reading of a button: where the pointer was, whether the button was down and pressed since
// the reading before; and what the program is told of it.
struct ButtonReading {
    bool onScreen;
    bool down;
    bool pressed;
    ScreenTold told;
};
struct ScreenCase {
    const char* name;
    std::vector<ButtonReading> readings;
};

void PrintTo(const ScreenTold& told, std::ostream* out)
{
    *out << (told.down ? "down" : "up") << (told.pressed ? ", pressed" : "");
}

class PressesOnScreenCases : public testing::TestWithParam<ScreenCase> {};

TEST_P(PressesOnScreenCases, TellOnlyPressesMadeOnTheProgramsScreen)
{
    PressesOnScreen presses;
    int number = 0;
    for (const ButtonReading& reading : GetParam().readings) {
        SCOPED_TRACE("reading " + std::to_string(++number));
        EXPECT_EQ(presses.Read(reading.onScreen, reading.down, reading.pressed), reading.told);
    }
}

constexpr bool Here = true;
constexpr bool Elsewhere = false;
const ScreenTold Up{false, false};
const ScreenTold Down{true, false};
const ScreenTold Pressed{true, true};
const ScreenTold QuickPress{false, true};

INSTANTIATE_TEST_SUITE_P(
    Cases, PressesOnScreenCases,
    testing::Values(
        ScreenCase{"OnItsScreenAsTheyCome", {{Here, true, true, Pressed}, {Here, true, false, Down}, {Here, false, false, Up}}},
        ScreenCase{"AQuickPressOnItsScreen", {{Here, false, true, QuickPress}}},
        ScreenCase{"AQuickPressElsewhereIsNone", {{Elsewhere, false, true, Up}, {Here, false, false, Up}}},
        ScreenCase{"APressElsewhereHeldOntoItsScreenIsNone",
             {{Elsewhere, true, true, Up}, {Here, true, false, Up}, {Here, true, false, Up}, {Here, false, false, Up},
              {Here, true, true, Pressed}}},
        ScreenCase{"AButtonHeldElsewhereCountsOnlyOnceReleasedAndPressedAgain",
             {{Elsewhere, true, false, Up}, {Here, true, true, Pressed}}},
        ScreenCase{"APressHeldFromItsScreenToAnotherIsNotTold",
             {{Here, true, true, Pressed}, {Elsewhere, true, false, Up}, {Here, true, false, Up}, {Here, false, false, Up}}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
