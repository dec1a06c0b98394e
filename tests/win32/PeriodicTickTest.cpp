#include "vcl/win32/PeriodicTick.h"

#include <gtest/gtest.h>

#include <windows.h>


using vcl::win32::PeriodicTick;

namespace {

// Dispatches this thread's messages for a while, as the program's loop would.
void Pump(DWORD milliseconds)
{
    const ULONGLONG end = ::GetTickCount64() + milliseconds;
    while (::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
}

// How many ticks wait in the queue of the tick's window, taking them out.
int TakeWaitingTicks(const PeriodicTick& tick)
{
    int waiting = 0;
    MSG message;
    while (::PeekMessageW(&message, tick.Window(), WM_APP, WM_APP, PM_REMOVE))
        ++waiting;
    return waiting;
}

TEST(PeriodicTick, TicksInsideTheSystemsOwnModalLoop)
{
    int ticks = 0;
    int ticksInBox = 0;
    bool inBox = false;
    PeriodicTick tick([&] {
        ++ticks;
        if (!inBox)
            return;
        // Closed from a tick: the box closes only if ticks come while it is open.
        if (++ticksInBox == 5) {
            HWND box = ::FindWindowW(L"#32770", L"Tick test");
            ASSERT_NE(box, nullptr);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
        }
    });
    ASSERT_TRUE(tick.Start(10));
    inBox = true;
    EXPECT_EQ(::MessageBoxW(nullptr, L"Ticks go on behind this box", L"Tick test", MB_OK), IDOK);
    inBox = false;
    EXPECT_GE(ticksInBox, 5);
}

TEST(PeriodicTick, AtMostOneTickWaitsWhileTheThreadIsBusy)
{
    PeriodicTick* self = nullptr;
    int waitingDuringBusyTick = -1;
    int ticks = 0;
    PeriodicTick tick([&] {
        if (++ticks > 1)
            return;
        // Busy for ten periods: ten ticks come due, and one of them waits.
        ::Sleep(100);
        waitingDuringBusyTick = TakeWaitingTicks(*self);
    });
    self = &tick;
    ASSERT_TRUE(tick.Start(10));
    Pump(300);
    EXPECT_EQ(waitingDuringBusyTick, 1);
}

TEST(PeriodicTick, StoppingDropsTheTickThatWaits)
{
    PeriodicTick* self = nullptr;
    int ticks = 0;
    PeriodicTick tick([&] {
        ++ticks;
        // A tick comes due while this one runs, and is still waiting when the tick stops.
        ::Sleep(50);
        self->Stop();
    });
    self = &tick;
    ASSERT_TRUE(tick.Start(10));
    Pump(200);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(tick.Running());
}

TEST(PeriodicTick, ATickWaitingFromBeforeARestartIsNotOneOfTheNewRun)
{
    PeriodicTick* self = nullptr;
    int ticks = 0;
    PeriodicTick tick([&] {
        if (++ticks > 1)
            return;
        // One tick waits; the restart's first tick comes a whole period after the restart.
        ::Sleep(50);
        self->Start(1000);
    });
    self = &tick;
    ASSERT_TRUE(tick.Start(10));
    Pump(300);
    EXPECT_EQ(ticks, 1);
}

}  // namespace
