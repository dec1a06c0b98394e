// HandleMessage, with a tick that waited for a painting now done and an empty queue, runs that
// tick before it sleeps: the sleep could last until the tick's next expiry, or longer.
#include "vcl/Application.h"
#include "vcl/win32/PeriodicTick.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <thread>

namespace {

void Settle()
{
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&message);
}

TEST(HandleMessage, RunsATickThatWaitedBeforeItSleeps)
{
    vcl::TApplication application{"/usr/bin/mivoro-toy"};
    HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    // Set by the thread that wakes the test's thread, should HandleMessage sleep with the tick due.
    std::atomic<bool> woken{false};
    bool ran = false;
    bool ranAfterWaking = false;
    vcl::win32::PeriodicTick tick{[&] {
        ran = true;
        ranAfterWaking = woken.load();
    }};
    ASSERT_TRUE(tick.Start(3600 * 1000));  // no expiry while the test runs: its tick is the posted one
    Settle();

    // The tick comes while a painting waits, and waits for it.
    tick.PostNow();
    ::InvalidateRect(window, nullptr, TRUE);
    MSG message;
    ASSERT_TRUE(::PeekMessageW(&message, tick.Window(), WM_APP, WM_APP, PM_REMOVE));
    ::DispatchMessageW(&message);
    ASSERT_FALSE(ran);
    // The painting is done without a message: the queue is empty, the tick due.
    ::ValidateRect(window, nullptr);
    // Nothing waits, and nothing counts as new since the last look: a sleep now would last.
    ASSERT_FALSE(::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE));
    ::GetQueueStatus(QS_ALLINPUT);

    HANDLE handled = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const DWORD thread = ::GetCurrentThreadId();
    std::thread waker([&] {
        if (::WaitForSingleObject(handled, 5000) == WAIT_TIMEOUT) {
            woken = true;
            ::PostThreadMessageW(thread, WM_NULL, 0, 0);
        }
    });
    application.HandleMessage();
    ::SetEvent(handled);
    waker.join();
    ::CloseHandle(handled);
    tick.Stop();
    ::DestroyWindow(window);

    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranAfterWaking) << "HandleMessage slept with the tick due, until another message came";
}

}  // namespace
