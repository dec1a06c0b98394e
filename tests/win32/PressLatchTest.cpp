// The program's own latch of presses, fed as Raw Input feeds it: a press stays seen until the
// program's next question of that key, "down" is the system's state alone, and only the left and
// right buttons and K count.
#include "input/Input.h"
#include "input/win32/PressLatch.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// One step: input that came (a mouse report's button flags, or a key's VKey and flags), or a
// question of a key with the system's "down now", and the answer expected.
struct LatchStep {
    enum Kind { Mouse, Key, Ask } kind;
    uint16_t first = 0;   // button flags, VKey, or the key asked
    uint16_t second = 0;  // key flags, or for a question the system's down now (0 or 1)
    uint16_t answer = 0;  // for a question
};

LatchStep MouseReport(uint16_t flags) { return {LatchStep::Mouse, flags}; }
LatchStep KeyReport(uint16_t virtualKey, uint16_t flags) { return {LatchStep::Key, virtualKey, flags}; }
LatchStep Ask(int virtualKey, bool downNow, uint16_t answer)
{
    return {LatchStep::Ask, static_cast<uint16_t>(virtualKey), static_cast<uint16_t>(downNow), answer};
}

struct LatchCase {
    std::string name;
    std::vector<LatchStep> steps;
};

constexpr uint16_t PressedSinceBit = input::KEY_PRESSED_SINCE;
constexpr uint16_t DownNowBit = input::KEY_DOWN_NOW;

class PressLatchCases : public testing::TestWithParam<LatchCase> {};

TEST_P(PressLatchCases, AnswersAsTheProgramsOwnGetAsyncKeyState)
{
    input::PressLatch latch;
    const auto& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        const LatchStep& step = steps[i];
        if (step.kind == LatchStep::Mouse)
            latch.TakeMouse(step.first);
        else if (step.kind == LatchStep::Key)
            latch.TakeKeyboard(step.first, step.second);
        else
            EXPECT_EQ(latch.Answer(step.first, step.second != 0), step.answer) << "question at step " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PressLatchCases,
    testing::Values(
        LatchCase{"QuickClickIsSeenOnceThoughUpBeforeTheQuestion",
                  {MouseReport(RI_MOUSE_LEFT_BUTTON_DOWN), MouseReport(RI_MOUSE_LEFT_BUTTON_UP),
                   Ask(VK_LBUTTON, false, PressedSinceBit), Ask(VK_LBUTTON, false, 0)}},
        LatchCase{"PressAndReleaseInOneReport",
                  {MouseReport(RI_MOUSE_LEFT_BUTTON_DOWN | RI_MOUSE_LEFT_BUTTON_UP),
                   Ask(VK_LBUTTON, false, PressedSinceBit)}},
        LatchCase{"HeldButtonIsDownUntilItsRelease",
                  {MouseReport(RI_MOUSE_RIGHT_BUTTON_DOWN), Ask(VK_RBUTTON, true, PressedSinceBit | DownNowBit),
                   Ask(VK_RBUTTON, true, DownNowBit), MouseReport(RI_MOUSE_RIGHT_BUTTON_UP),
                   Ask(VK_RBUTTON, false, 0)}},
        LatchCase{"HeldSinceBeforeListeningIsDownButNoPress",
                  {Ask(VK_LBUTTON, true, DownNowBit), Ask(input::VK_K, true, DownNowBit), Ask(VK_LBUTTON, false, 0)}},
        LatchCase{"DownIsTheSystemsStateWhateverCame",
                  {MouseReport(RI_MOUSE_LEFT_BUTTON_DOWN), Ask(VK_LBUTTON, false, PressedSinceBit),
                   Ask(VK_LBUTTON, true, DownNowBit), Ask(VK_LBUTTON, false, 0)}},
        LatchCase{"ButtonsAreApart",
                  {MouseReport(RI_MOUSE_LEFT_BUTTON_DOWN), Ask(VK_RBUTTON, false, 0),
                   Ask(VK_LBUTTON, true, PressedSinceBit | DownNowBit)}},
        LatchCase{"OtherButtonsAndWheelAreNoPress",
                  {MouseReport(RI_MOUSE_MIDDLE_BUTTON_DOWN | RI_MOUSE_BUTTON_4_DOWN | RI_MOUSE_WHEEL),
                   Ask(VK_LBUTTON, false, 0), Ask(VK_RBUTTON, false, 0)}},
        LatchCase{"QuickTapOfK",
                  {KeyReport('K', RI_KEY_MAKE), KeyReport('K', RI_KEY_BREAK), Ask(input::VK_K, false, PressedSinceBit),
                   Ask(input::VK_K, false, 0)}},
        LatchCase{"KHeldRepeatsItsPress",
                  {KeyReport('K', RI_KEY_MAKE), Ask(input::VK_K, true, PressedSinceBit | DownNowBit), KeyReport('K', RI_KEY_MAKE),
                   Ask(input::VK_K, true, PressedSinceBit | DownNowBit), Ask(input::VK_K, true, DownNowBit)}},
        LatchCase{"OtherKeysAreNoK",
                  {KeyReport('J', RI_KEY_MAKE), KeyReport(0xFF, RI_KEY_MAKE), Ask(input::VK_K, false, 0)}}),
    [](const testing::TestParamInfo<LatchCase>& info) { return info.param.name; });

TEST(PressLatch, ClearForgetsPressesAndAKeyStillHeldIsOnlyDown)
{
    input::PressLatch latch;
    latch.TakeMouse(RI_MOUSE_LEFT_BUTTON_DOWN);
    latch.TakeKeyboard('K', RI_KEY_MAKE);
    latch.Clear();
    EXPECT_EQ(latch.Answer(VK_LBUTTON, false), 0);
    EXPECT_EQ(latch.Answer(input::VK_K, true), DownNowBit);
}

}  // namespace
