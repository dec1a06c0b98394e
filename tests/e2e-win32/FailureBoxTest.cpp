// A failure as the user meets it: the system refuses the program a timer when "Jdi" asks for one
// (a library loaded into the program makes it so), and the program says so in a message box with
// the stop icon, captioned with its application title, leaves its buttons as they were and goes on.
#include "Ending.h"
#include "Harness.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace e2e {
namespace {

// Which of the system's message box icons the control shows on the screen: the one whose picture,
// drawn at the control's size over the colour around it, is nearest to what is there.
const char* ShownSystemIcon(HWND control)
{
    struct Candidate {
        const char* name;
        LPCWSTR id;
    };
    static const Candidate candidates[] = {
        {"Stop", IDI_HAND}, {"Warning", IDI_EXCLAMATION}, {"Information", IDI_ASTERISK}, {"Question", IDI_QUESTION}};
    const RECT rect = WindowRect(control);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    const auto picture = [&](const std::function<void(HDC)>& draw) {
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        draw(memory);
        ::GdiFlush();
        std::vector<uint32_t> pixels(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + width * height);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
        return pixels;
    };
    const std::vector<uint32_t> shown =
        picture([&](HDC dc) { ::BitBlt(dc, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY); });
    const uint32_t around = shown.empty() ? 0 : shown.front();
    const char* nearest = "unknown";
    long long nearestDistance = -1;
    for (const Candidate& candidate : candidates) {
        const std::vector<uint32_t> drawn = picture([&](HDC dc) {
            HBRUSH background = ::CreateSolidBrush(RGB((around >> 16) & 0xFF, (around >> 8) & 0xFF, around & 0xFF));
            const RECT all{0, 0, width, height};
            ::FillRect(dc, &all, background);
            ::DeleteObject(background);
            ::DrawIconEx(dc, 0, 0, ::LoadIconW(nullptr, candidate.id), width, height, 0, nullptr, DI_NORMAL);
        });
        long long distance = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8)
                distance += std::abs(int((shown[i] >> shift) & 0xFF) - int((drawn[i] >> shift) & 0xFF));
        }
        if (nearestDistance < 0 || distance < nearestDistance) {
            nearestDistance = distance;
            nearest = candidate.name;
        }
    }
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return nearest;
}

class FailureBox : public MainWindow {};

TEST_F(FailureBox, ARefusedTimerIsReportedUnderTheApplicationTitleAndTheProgramGoesOn)
{
    ASSERT_TRUE(LoadLibraryInto(*process, NextToTheTests(L"mivoro-timer-refusal.dll")))
        << "the library that refuses timers did not load into the program";
    ClickControl(record);

    const std::wstring title = ApplicationTitle(ProgramPath());
    HWND box = FindTopLevelWindow(process->Id(), title, std::chrono::seconds(10));
    ASSERT_NE(box, nullptr) << "no failure box\n" << DescribeProgram();
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(box) != FALSE; }, "the failure box shows"));
    EXPECT_EQ(ClassName(box), L"#32770");
    EXPECT_EQ(::GetWindow(box, GW_OWNER), window);
    EXPECT_NE(FindControlByText(box, L"Static", L"Not enough timers available."), nullptr)
        << "the message, with its full stop, is not in the box";
    std::vector<HWND> icons;
    for (HWND control : FindControls(box, L"Static")) {
        if ((::GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON && ::IsWindowVisible(control) &&
            ::SendMessageW(control, STM_GETICON, 0, 0) != 0)
            icons.push_back(control);
    }
    ASSERT_EQ(icons.size(), 1u) << "no icon in the box";
    // What the box shows on the screen, among the system's message box icons.
    std::string icon;
    EXPECT_TRUE(e2e::WaitFor(
        [&] {
            icon = ShownSystemIcon(icons[0]);
            return icon == "Stop";
        },
        "the box shows the stop icon", [&] { return "the " + icon + " icon"; }, std::chrono::seconds(30)));
    const std::vector<HWND> buttons = FindControls(box, L"Button");
    std::vector<std::wstring> shown;
    for (HWND button : buttons) {
        if (::IsWindowVisible(button))
            shown.push_back(WindowText(button));
    }
    EXPECT_EQ(shown, std::vector<std::wstring>{L"OK"});

    // The start failed before any button changed, and nothing records.
    EXPECT_TRUE(::IsWindowEnabled(record));
    EXPECT_FALSE(::IsWindowEnabled(stop));
    EXPECT_FALSE(::IsWindowEnabled(play));
    EXPECT_EQ(RemoteListView(list).Count(), 0);

    ClickControl(FindControlByText(box, L"Button", L"OK"));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(box); }, "OK closes the box"));
    // The program goes on: its window takes clicks again, and the next refusal is reported too.
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window) != FALSE; }, "the main window takes input again"));
    ClickControl(record);
    HWND again = FindTopLevelWindow(process->Id(), title, std::chrono::seconds(10));
    ASSERT_NE(again, nullptr) << "the second refusal was not reported\n" << DescribeProgram();
    ClickControl(FindControlByText(again, L"Button", L"OK"));
    ASSERT_TRUE(WaitFor([&] { return !::IsWindow(again) || !::IsWindowVisible(again); }, "OK closes the second box"));

    ::PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(EndedCleanly(*process));
}

}  // namespace
}  // namespace e2e
