// A tick that came while a painting waited runs inside a message box of the system, owned by a
// form, as soon as that painting is done: ticks go on in the system's own modal loops.
#include "vcl/Form.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/PeriodicTick.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr wchar_t BoxCaption[] = L"Mivoro modal tick";

TEST(ModalTick, ATickThatWaitedRunsInsideAMessageBoxAfterThePainting)
{
    vcl::TForm form;
    form.SetBounds({100, 100}, {300, 200});
    HWND owner = vcl::win32::WindowOf(form);
    std::vector<std::string> events;
    HWND box = nullptr;
    vcl::win32::PeriodicTick tick{[&] {
        events.push_back(::IsWindowVisible(owner) && ::GetUpdateRect(owner, nullptr, FALSE) ? "tick before paint"
                                                                                          : "tick");
        box = ::FindWindowW(nullptr, BoxCaption);
        if (box)
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }};
    form.Show();
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
        ::DispatchMessageW(&message);
    ASSERT_TRUE(tick.Start(3600 * 1000));  // its one tick is the posted one
    tick.PostNow();
    ::InvalidateRect(owner, nullptr, TRUE);
    // Should the tick never run, the box is closed after a while so that the test ends.
    HANDLE ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread watchdog([&] {
        if (::WaitForSingleObject(ended, 10000) == WAIT_TIMEOUT) {
            if (HWND open = ::FindWindowW(nullptr, BoxCaption))
                ::PostMessageW(open, WM_COMMAND, IDOK, 0);
        }
    });
    ::MessageBoxW(owner, L"A tick runs while this is open.", BoxCaption, MB_OK);
    ::SetEvent(ended);
    watchdog.join();
    ::CloseHandle(ended);
    tick.Stop();
    ASSERT_EQ(events.size(), 1u) << "the tick did not run while the box was open";
    EXPECT_EQ(events[0], "tick");
    EXPECT_NE(box, nullptr) << "the tick ran after the box had closed";
}

}  // namespace
