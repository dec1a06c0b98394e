// A tick comes after the input and the painting that wait, as a WM_TIMER does, in whatever loop
// dispatches it: a key or a painting that came first is handled first, the tick runs as soon as
// they are done (not at the next expiry), and ticks go on while a window is always to be painted.
#include "vcl/win32/PeriodicTick.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using vcl::win32::PeriodicTick;

namespace {

// A visible window of the test's own that writes down the keys and paintings that reach it.
class Witness {
public:
    explicit Witness(std::vector<std::string>& events)
    {
        static const ATOM registered = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = &Witness::Procedure;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
            windowClass.lpszClassName = L"Mivoro.TickOrderWitness";
            return ::RegisterClassExW(&windowClass);
        }();
        (void)registered;
        window_ = ::CreateWindowExW(0, L"Mivoro.TickOrderWitness", L"Tick order", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    100, 100, 200, 150, nullptr, nullptr, ::GetModuleHandleW(nullptr), &events);
    }
    ~Witness() { ::DestroyWindow(window_); }
    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        if (message == WM_NCCREATE) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* events = reinterpret_cast<std::vector<std::string>*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_PAINT && events) {
            PAINTSTRUCT paint;
            ::BeginPaint(window, &paint);
            ::EndPaint(window, &paint);
            events->push_back("paint");
            return 0;
        }
        if (message == WM_KEYDOWN && events) {
            events->push_back("key");
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    HWND window_ = nullptr;
};

// Dispatches as a plain loop of the system does (a message box's, a window being moved), with no
// look at the ticks, until the condition holds or 5 s have passed.
bool PumpUntil(const std::function<bool()>& condition)
{
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (!condition() && ::GetTickCount64() < end) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        MSG message;
        while (!condition() && ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    return condition();
}

// So long that no expiry comes while a test runs: its one tick is the one it posts, and a tick that
// waited can only have run because what it waited for was done.
constexpr unsigned Period = 3600 * 1000;

class TickOrder : public testing::Test {
protected:
    void SetUp() override
    {
        // The window painted and settled before the ticks start.
        ASSERT_TRUE(PumpUntil([&] { return !events.empty(); }));
        PumpUntil([] { return HIWORD(::GetQueueStatus(QS_ALLINPUT)) == 0; });
        events.clear();
    }

    std::string Events() const
    {
        std::string all;
        for (const std::string& event : events)
            all += (all.empty() ? "" : " ") + event;
        return all;
    }

    // A tick posted and waiting in the queue, ahead of what comes after it.
    void PostTick()
    {
        ASSERT_TRUE(tick.Start(Period));
        tick.PostNow();
        MSG message;
        ASSERT_TRUE(::PeekMessageW(&message, tick.Window(), WM_APP, WM_APP, PM_NOREMOVE));
    }

    std::vector<std::string> events;
    Witness witness{events};
    PeriodicTick tick{[this] { events.push_back("tick"); }};
};

TEST_F(TickOrder, AKeyThatWaitsGoesBeforeATick)
{
    ::SetForegroundWindow(witness.Handle());
    ::SetFocus(witness.Handle());
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == witness.Handle(); }));
    events.clear();
    ASSERT_NO_FATAL_FAILURE(PostTick());
    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = 'A';
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(::SendInput(2, keys, sizeof(INPUT)), 2u);
    // The key is in the thread's queue, behind the tick that waits.
    const ULONGLONG end = ::GetTickCount64() + 5000;
    while (!(HIWORD(::GetQueueStatus(QS_KEY)) & QS_KEY) && ::GetTickCount64() < end)
        ::Sleep(1);
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; })) << Events();
    tick.Stop();
    EXPECT_EQ(events.at(0), "key") << Events();
    EXPECT_EQ(events.at(1), "tick") << Events();
}

TEST_F(TickOrder, APaintingThatWaitsGoesBeforeATick)
{
    ASSERT_NO_FATAL_FAILURE(PostTick());
    ::InvalidateRect(witness.Handle(), nullptr, TRUE);
    ASSERT_TRUE(HIWORD(::GetQueueStatus(QS_PAINT)) & QS_PAINT);
    ASSERT_TRUE(PumpUntil([&] { return events.size() >= 2; })) << Events();
    tick.Stop();
    EXPECT_EQ(events.at(0), "paint") << Events();
    EXPECT_EQ(events.at(1), "tick") << Events();
}

TEST_F(TickOrder, TicksGoOnWhilePaintingNeverEnds)
{
    // A window that is always to be painted again: the ticks still come, every other one at most.
    ASSERT_TRUE(tick.Start(1));
    int ticks = 0;
    ASSERT_TRUE(PumpUntil([&] {
        ::InvalidateRect(witness.Handle(), nullptr, TRUE);
        ticks = static_cast<int>(std::count(events.begin(), events.end(), "tick"));
        return ticks >= 5;
    })) << "the ticks stopped: " << Events();
    tick.Stop();
}

}  // namespace
