// The Windows desktop's key states as the recorder asks them, on the system's real input: a press
// belongs to the first handler that asks after it, never to one that was already asking, and
// while not recording the program hears nothing.
#include "input/PlatformDesktop.h"
#include "DesktopInFront.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>

namespace {

void InjectQuickClick()
{
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(::SendInput(2, inputs, sizeof inputs[0]), 2u);
}

// Waits until raw input waits in this thread's queue, without taking it; says whether it came.
bool RawInputIsQueued()
{
    for (int round = 0; round < 400; ++round) {
        if (HIWORD(::GetQueueStatus(QS_RAWINPUT)) & QS_RAWINPUT)
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_RAWINPUT);
    }
    return false;
}

class DesktopKeyStates : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PutDesktopInFront()) << "the desktop's window did not come in front with the keyboard focus";
        std::string error;
        desktop = input::OpenPlatformDesktop(error);
        ASSERT_TRUE(desktop) << error;
    }
    void TearDown() override
    {
        if (desktop)
            desktop->SetListening(false);
    }

    std::unique_ptr<input::Desktop> desktop;
};

TEST_F(DesktopKeyStates, APressDuringATickBelongsToTheNextTick)
{
    desktop->SetListening(true);
    {
        input::HandlerScope tick;
        EXPECT_EQ(desktop->KeyState(VK_LBUTTON), 0);
        InjectQuickClick();
        ASSERT_TRUE(RawInputIsQueued());
        EXPECT_EQ(desktop->KeyState(VK_LBUTTON), 0) << "the tick that was asking took in a later press";
    }
    input::HandlerScope nextTick;
    EXPECT_EQ(desktop->KeyState(VK_LBUTTON), input::KEY_PRESSED_SINCE);
    EXPECT_EQ(desktop->KeyState(VK_LBUTTON), 0) << "one press, one answer";
}

TEST_F(DesktopKeyStates, NothingPressedWhileNotListeningCounts)
{
    InjectQuickClick();
    {
        input::HandlerScope click;
        EXPECT_EQ(desktop->KeyState(VK_LBUTTON), 0);
        desktop->SetListening(true);
    }
    input::HandlerScope tick;
    EXPECT_EQ(desktop->KeyState(VK_LBUTTON), 0);
}

}  // namespace
