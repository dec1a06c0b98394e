// The listener on the system's real Raw Input: presses of this very process's SendInput, heard
// whatever window has the focus, taken in from the queue when asked with no message loop in
// between, and nothing registered once it stops.
#include "input/Input.h"
#include "input/win32/RawInputListener.h"
#include "DesktopInFront.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

namespace {

UINT RegisteredRawInputDevices()
{
    UINT count = 0;
    ::GetRegisteredRawInputDevices(nullptr, &count, sizeof(RAWINPUTDEVICE));
    return count;
}

// Waits until raw input waits in this thread's queue, without taking it; says whether it came.
bool RawInputWaits()
{
    for (int round = 0; round < 400; ++round) {
        if (HIWORD(::GetQueueStatus(QS_RAWINPUT)) & QS_RAWINPUT)
            return true;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_RAWINPUT);
    }
    return false;
}

void SendInjectedPair(INPUT down, INPUT up)
{
    INPUT inputs[] = {down, up};
    ASSERT_EQ(::SendInput(2, inputs, sizeof inputs[0]), 2u);
}

INPUT InjectedMouse(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

INPUT InjectedKey(WORD virtualKey, DWORD flags)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    return input;
}

class RawInputListening : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PutDesktopInFront()) << "the desktop's window did not come in front with the keyboard focus";
        std::string error;
        ASSERT_TRUE(listener.Start(error)) << error;
    }

    input::RawInputListener listener;
};

TEST_F(RawInputListening, APressWaitingInTheQueueIsInTheNextAnswer)
{
    SendInjectedPair(InjectedMouse(MOUSEEVENTF_LEFTDOWN), InjectedMouse(MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(RawInputWaits());
    EXPECT_EQ(listener.Answer(VK_LBUTTON, false), 0) << "answered before the waiting input was taken in";
    listener.TakeWaiting();
    EXPECT_EQ(listener.Answer(VK_LBUTTON, false), input::KEY_PRESSED_SINCE);
    EXPECT_EQ(listener.Answer(VK_LBUTTON, false), 0);
}

TEST_F(RawInputListening, RightClicksAndKAreHeardAndOtherKeysAreNot)
{
    SendInjectedPair(InjectedMouse(MOUSEEVENTF_RIGHTDOWN), InjectedMouse(MOUSEEVENTF_RIGHTUP));
    SendInjectedPair(InjectedKey('J', 0), InjectedKey('J', KEYEVENTF_KEYUP));
    SendInjectedPair(InjectedKey('K', 0), InjectedKey('K', KEYEVENTF_KEYUP));
    // The presses come in as the system's input thread hands them on: taken in until both are seen.
    uint16_t left = 0, right = 0, k = 0;
    for (int round = 0; round < 400 && !(right && k); ++round) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_RAWINPUT);
        listener.TakeWaiting();
        left |= listener.Answer(VK_LBUTTON, false);
        right |= listener.Answer(VK_RBUTTON, false);
        k |= listener.Answer(input::VK_K, false);
    }
    EXPECT_EQ(right, input::KEY_PRESSED_SINCE);
    EXPECT_EQ(k, input::KEY_PRESSED_SINCE);
    EXPECT_EQ(left, 0);
}

TEST_F(RawInputListening, StoppingUnregistersAndForgetsWhatWaits)
{
    EXPECT_EQ(RegisteredRawInputDevices(), 2u) << "the mouse and the keyboard";
    SendInjectedPair(InjectedMouse(MOUSEEVENTF_LEFTDOWN), InjectedMouse(MOUSEEVENTF_LEFTUP));
    ASSERT_TRUE(RawInputWaits());
    listener.Stop();
    EXPECT_EQ(RegisteredRawInputDevices(), 0u);
    EXPECT_FALSE(HIWORD(::GetQueueStatus(QS_RAWINPUT)) & QS_RAWINPUT) << "raw input left in the queue";

    // Listening again starts with nothing pressed.
    std::string error;
    ASSERT_TRUE(listener.Start(error)) << error;
    listener.TakeWaiting();
    EXPECT_EQ(listener.Answer(VK_LBUTTON, false), 0);
}

}  // namespace
