// The program (or a stand-in of the harness's own) started, its main window and the controls the
// tests drive found, and a recording made as a person makes one.
#pragma once

#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdint>
#include <memory>
#include <string>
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
        if (process && !process->WaitForExit(std::chrono::milliseconds(0)))
            ::PostMessageW(window, WM_CLOSE, 0, 0);
        process.reset();
    }

    // Records the pointer along the path (in screen pixels), a left click at the point after
    // clickAfter, then K; returns the list as the recording left it.
    std::vector<std::wstring> Record(const std::vector<POINT>& path, size_t clickAfter = SIZE_MAX)
    {
        MovePointer(path.front().x, path.front().y);
        ClickControl(record);
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(stop) != FALSE; }));
        RemoteListView lines(list);
        // Each point held until two more ticks have recorded, however busy the machine.
        const auto holdForTwoTicks = [&] {
            const int before = lines.Count();
            EXPECT_TRUE(WaitUntil([&] { return lines.Count() >= before + 2; })) << "the recording stalled";
        };
        for (size_t i = 0; i < path.size(); ++i) {
            MovePointer(path[i].x, path[i].y);
            holdForTwoTicks();
            if (i == clickAfter) {
                // Held until a tick has seen the click (Wine hands a press from another process to
                // GetAsyncKeyState some ticks late), then two more.
                const int before = lines.Count();
                ClickButton(true);
                EXPECT_TRUE(WaitUntil([&] {
                    const int count = lines.Count();
                    for (int line = before; line < count; ++line) {
                        if (lines.Text(line).find(L"klik") != std::wstring::npos)
                            return true;
                    }
                    return false;
                })) << "the click was not recorded";
                holdForTwoTicks();
            }
        }
        TapKey('K');
        EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(record) != FALSE; })) << "K did not stop the recording";
        return RemoteListView(list).Texts();
    }

    std::unique_ptr<Process> process;
    HWND window = nullptr, list = nullptr, record = nullptr, stop = nullptr, play = nullptr;
};

}  // namespace e2e
