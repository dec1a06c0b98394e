// The program (or a stand-in of the harness's own) started, its main window and the controls the
// tests drive found, and a recording made as a person makes one.
#pragma once

#include "Ending.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

// The program (or the stand-in) started, its main window and controls found.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        process = std::make_unique<Process>(ProgramPath());
        window = FindTopLevelWindow(process->Id(), L"Mivoro toy");
        ASSERT_NE(window, nullptr) << "no window captioned Mivoro toy";
        ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(window) != FALSE; }));
        list = FindControls(window, WC_LISTVIEWW).at(0);
        record = FindControl(window, L"Button", L"Jdi");
        stop = FindControl(window, L"Button", L"Zastav jdění");
        play = FindControl(window, L"Button", L"Pusť to");
        ASSERT_TRUE(record && stop && play);
    }
    void TearDown() override
    {
        // A failure shows what the program wrote, which can say why.
        if (process && HasFailure()) {
            const std::string output = process->Output();
            std::fprintf(stderr, "the program's output: %s\n", output.empty() ? "none" : ("\n" + output).c_str());
        }
        // Every test ends with the program closed as a person closes it, whatever it left open (the
        // about window, a failure box): it ends by itself, with exit code 0 and nothing written.
        if (process && window && !HasFailure() && !process->WaitForExit(std::chrono::milliseconds(0))) {
            ::PostMessageW(window, WM_CLOSE, 0, 0);
            EXPECT_TRUE(EndedCleanly(*process)) << "\n" << DescribeWindow(window);
        }
        process.reset();
    }

    // Waits until each button is enabled or not as given. A handler changes the buttons one after
    // another, and another process can read them between two of its changes: a state read at one
    // moment is not yet the state the program settles in.
    testing::AssertionResult ButtonsBecome(std::initializer_list<std::pair<HWND, bool>> states,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30))
    {
        const auto settled = [&] {
            for (const auto& [button, enabled] : states) {
                if ((::IsWindowEnabled(button) != FALSE) != enabled)
                    return false;
            }
            return true;
        };
        if (WaitUntil(settled, timeout))
            return testing::AssertionSuccess();
        std::string expected;
        for (const auto& [button, enabled] : states)
            expected += " \"" + Narrow(WindowText(button)) + "\"" + (enabled ? " enabled" : " disabled");
        return testing::AssertionFailure() << "timed out after " << timeout.count() << " ms waiting until" << expected
                                           << "; last seen:\n" << DescribeWindow(window);
    }

    // Records the pointer along the path (in screen pixels), each point for ticksPerPoint ticks at
    // least, a click of the left button (or the right) at the point after clickAfter, then K;
    // returns the list as the recording left it.
    std::vector<std::wstring> Record(const std::vector<POINT>& path, size_t clickAfter = SIZE_MAX, int ticksPerPoint = 2,
                                     bool left = true)
    {
        MovePointer(path.front().x, path.front().y);
        ClickControl(record);
        EXPECT_TRUE(ButtonsBecome({{record, false}, {stop, true}}));
        RemoteListView lines(list);
        // Each point held until more ticks have recorded, however busy the machine: the first
        // entry counted may be a tick's that read the pointer before the move.
        const auto holdForTwoTicks = [&] {
            const int before = lines.Count();
            EXPECT_TRUE(WaitUntil([&] { return lines.Count() >= before + std::max(ticksPerPoint, 2); }))
                << "the recording stalled\n" << DescribeWindow(window);
        };
        for (size_t i = 0; i < path.size(); ++i) {
            MovePointer(path[i].x, path[i].y);
            holdForTwoTicks();
            if (i == clickAfter) {
                // Held until a tick has seen the click (Wine hands a press from another process to
                // GetAsyncKeyState some ticks late), then two more.
                const int before = lines.Count();
                ClickButton(left);
                EXPECT_TRUE(WaitUntil([&] {
                    const int count = lines.Count();
                    for (int line = before; line < count; ++line) {
                        if (lines.Text(line).find(L"klik") != std::wstring::npos)
                            return true;
                    }
                    return false;
                })) << "the click was not recorded\n" << DescribeWindow(window);
                holdForTwoTicks();
            }
        }
        TapKey('K');
        EXPECT_TRUE(ButtonsBecome({{record, true}, {stop, false}, {play, true}})) << "K did not stop the recording";
        return RemoteListView(list).Texts();
    }

    std::unique_ptr<Process> process;
    HWND window = nullptr, list = nullptr, record = nullptr, stop = nullptr, play = nullptr;
};

}  // namespace e2e
