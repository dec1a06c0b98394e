// A tick comes after the input and the painting that wait, as a WM_TIMER does, in whatever loop
// dispatches it: a key that came first is handled first, and ticks go on while a window is
// always to be painted. (A single painting that waits is not shown here: under Wine the tick
// sometimes did not yet see it waiting, in 2 of 35 runs under load.)
#include "vcl/win32/PeriodicTick.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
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

// Ticks far enough apart that the next one cannot come before the pump has taken what waits,
// however slowly the test runs: a tick that waited once runs at the next one whatever waits.
constexpr unsigned Period = 200;

// Holds the thread, as a slow handler does, until the first tick is surely waiting.
void Busy()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Period + Period / 4));
}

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
    ASSERT_TRUE(tick.Start(Period));
    Busy();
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
