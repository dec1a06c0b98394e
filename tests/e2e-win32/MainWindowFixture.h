// The program started, its main window and the controls the tests drive found by their component
// names, and the acts a test makes on it that wait until the program shows them: a move the
// recording has seen, a press it has recorded, a recording made as a person makes one.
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

// The program started, its main window and controls found.
class MainWindow : public testing::Test {
protected:
    void SetUp() override
    {
        process = std::make_unique<Process>(ProgramPath());
        window = FindTopLevelWindow(process->Id(), L"Mivoro toy");
        ASSERT_NE(window, nullptr) << "no window captioned Mivoro toy";
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; }, "the main window shows"));
        list = FindControl(window, "ListBox1");
        record = FindControl(window, "Button1");
        stop = FindControl(window, "Button2");
        play = FindControl(window, "Button3");
        ASSERT_TRUE(list && record && stop && play) << DescribeWindow(window);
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

    // What a failure shows of the program: each of its windows on the screen, and the pointer.
    std::string DescribeProgram() const
    {
        std::string text;
        for (HWND shown : VisibleTopLevelWindows(process->Id())) {
            if (shown != window)
                text += DescribeWindow(shown);
        }
        return DescribeWindow(window) + text + "  the pointer at " + Narrow(Position(Pointer())) + "\n";
    }

    // Waits until the condition holds; a failure says what the program showed last.
    testing::AssertionResult WaitFor(const std::function<bool()>& condition, const std::string& what,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(30)) const
    {
        return e2e::WaitFor(condition, what, [this] { return DescribeProgram(); }, timeout);
    }

    // Waits until each button is enabled or not as given. A handler changes the buttons one after
    // another, and another process can read them between two of its changes: a state read at one
    // moment is not yet the state the program settles in.
    testing::AssertionResult ButtonsBecome(std::initializer_list<std::pair<HWND, bool>> states,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(30)) const
    {
        std::string expected;
        for (const auto& [button, enabled] : states)
            expected += " \"" + Narrow(WindowText(button)) + "\"" + (enabled ? " enabled" : " disabled");
        return WaitFor(
            [&] {
                for (const auto& [button, enabled] : states) {
                    if ((::IsWindowEnabled(button) != FALSE) != enabled)
                        return false;
                }
                return true;
            },
            expected.substr(1), timeout);
    }

    // Input that the program must have seen before the next comes. SendInput acts within a
    // millisecond, faster than the recorder's 10 ms tick, and under Wine the program learns of a
    // move late: its X11 driver can put back the place the pointer had, from a late report of the
    // pointer's entry into a window. These wait until the list shows the input.
    //
    // Moves the pointer (elsewhere than it is) and waits until a tick has recorded it there: an
    // entry "x,y" at the end of the list, appended after the move. The move is made again while the
    // pointer is seen elsewhere or the ticks record it elsewhere (put back). Every press and release
    // before the move has then been seen by a tick too. `entry` is the entry expected when it is
    // not "x,y".
    testing::AssertionResult MoveAndWaitForEntry(POINT to, const std::wstring& entry = {},
                                                 std::chrono::milliseconds timeout = std::chrono::seconds(30)) const
    {
        const RemoteListView lines(list);
        const int before = lines.Count();
        const std::wstring expected = entry.empty() ? Position(to) : entry;
        MovePointer(to);
        return WaitFor(
            [&] {
                const int count = lines.Count();
                if (count > before && lines.Text(count - 1) == expected)
                    return true;
                const POINT at = Pointer();
                if (count > before || at.x != to.x || at.y != to.y)
                    MovePointer(to);
                return false;
            },
            "a tick records the pointer at " + Narrow(expected) + " as the last entry, #" + std::to_string(before) +
                " or later",
            timeout);
    }

    // Waits until the list holds `entry` at index `from` or later.
    testing::AssertionResult WaitForEntry(const std::wstring& entry, int from = 0,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(30)) const
    {
        const RemoteListView lines(list);
        int next = from;
        return WaitFor(
            [&] {
                for (const int count = lines.Count(); next < count; ++next) {
                    if (lines.Text(next) == entry)
                        return true;
                }
                return false;
            },
            "the list holds " + Narrow(entry) + " at #" + std::to_string(from) + " or later", timeout);
    }

    // Waits until the list holds `more` entries more than it holds now: ticks while the pointer or a
    // button is held. The deadline is for a recording that stalls: each new entry starts it again,
    // so that many ticks on a machine busy enough to hold them up are no failure.
    testing::AssertionResult WaitForMoreEntries(int more, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const
    {
        const RemoteListView lines(list);
        const int now = lines.Count();
        for (int seen = now; seen < now + more; seen = lines.Count()) {
            testing::AssertionResult next =
                WaitFor([&] { return lines.Count() > seen; },
                        "an entry after #" + std::to_string(seen - 1) + ", on the way to " + std::to_string(more) +
                            " entries after #" + std::to_string(now - 1),
                        timeout);
            if (!next)
                return next;
        }
        return testing::AssertionSuccess();
    }

    // Presses a button (1 the left, 3 the right) while recording: held until the list shows `entry`
    // (when given) and ten more entries, then released; or, not held, pressed and released in one
    // input, and waits until the list shows `entry` (when given). Wine hands a press from another
    // process to the program's GetAsyncKeyState some ticks late.
    testing::AssertionResult PressButton(int button, bool held, const std::wstring& entry = {}) const
    {
        const int from = RemoteListView(list).Count();
        if (!held) {
            TapButton(button);
            return entry.empty() ? testing::AssertionSuccess() : WaitForEntry(entry, from);
        }
        SetButton(button, true);
        testing::AssertionResult seen = entry.empty() ? testing::AssertionSuccess() : WaitForEntry(entry, from);
        if (seen)
            seen = WaitForMoreEntries(10);
        SetButton(button, false);
        return seen;
    }

    // Records the pointer along the path (in screen pixels) as a person does: "Jdi" clicked, each
    // point held until a tick has recorded it and ticksPerPoint ticks more, a click of the button
    // (1 the left, 3 the right) at the point after clickAfter, then K; returns the list as the
    // recording left it. Its first entries are the place of "Jdi", where the click that started it
    // left the pointer. A recording that failed gives no entries.
    std::vector<std::wstring> Record(const std::vector<POINT>& path, size_t clickAfter = SIZE_MAX, int ticksPerPoint = 2,
                                     int button = 1)
    {
        // A step that fails ends the recording there: the steps after it would only wait out their
        // deadlines.
        const auto held = [](const testing::AssertionResult& step) {
            EXPECT_TRUE(step);
            return static_cast<bool>(step);
        };
        ClickControl(record);
        if (!held(ButtonsBecome({{record, false}, {stop, true}})))
            return {};
        for (size_t i = 0; i < path.size(); ++i) {
            if (!held(MoveAndWaitForEntry(path[i])) || !held(WaitForMoreEntries(ticksPerPoint)))
                return {};
            if (i == clickAfter &&
                (!held(PressButton(button, false, Position(path[i]) + (button == 3 ? L"rklik" : L"lklik"))) ||
                 !held(WaitForMoreEntries(ticksPerPoint))))
                return {};
        }
        TapKey('K');
        if (!held(ButtonsBecome({{record, true}, {stop, false}, {play, true}})))
            return {};
        return RemoteListView(list).Texts();
    }

    std::unique_ptr<Process> process;
    HWND window = nullptr, list = nullptr, record = nullptr, stop = nullptr, play = nullptr;
};

}  // namespace e2e
