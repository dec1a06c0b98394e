// The program from the keyboard alone: Tab and Shift+Tab in the tab order of each window, Space
// and Enter on the button that has the focus (however the focus came there), Alt+H for the help
// button, and a walk through a recording, its playback and the about window without the mouse.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

#include "app/MainWindowControls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace e2e {
namespace {

class Keyboard : public MainWindow {
protected:
    void SetUp() override
    {
        MainWindow::SetUp();
        ASSERT_TRUE(BringToForeground(window)) << "the main window did not come to the foreground";
        help = FindControl(window, "BitBtn1");
        ASSERT_NE(help, nullptr);
    }

    // Taps the keys and waits until the focus is on the control.
    void ExpectFocusAfter(std::initializer_list<WORD> keys, HWND expected, HWND in)
    {
        TapChord(keys);
        EXPECT_TRUE(e2e::WaitFor([&] { return FocusOf(in) == expected; }, "the focus is on " + DescribeControl(expected),
                                 [&] { return "the focus on " + DescribeControl(FocusOf(in)); }, std::chrono::seconds(5)));
    }

    // Opens the about window with Alt+H and waits until it shows.
    HWND OpenAboutWithAltH()
    {
        TapChord({VK_MENU, 'H'});
        HWND about = FindTopLevelWindow(process->Id(), L"O programu", std::chrono::seconds(10));
        EXPECT_NE(about, nullptr) << "Alt+H did not open the about window; " << DescribeInput(window);
        if (about)
            EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) && ::GetForegroundWindow() == about; },
                                "the about window shows in the foreground"));
        return about;
    }

    // Opens the about window with a click of the mouse on the help button, which takes the focus,
    // and waits until it shows with the keyboard.
    HWND OpenAboutByClickingHelp()
    {
        ClickControl(help);
        HWND about = FindTopLevelWindow(process->Id(), L"O programu", std::chrono::seconds(10));
        EXPECT_NE(about, nullptr) << "the click on the help button did not open the about window; " << DescribeInput(window);
        if (about)
            EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) && ::GetForegroundWindow() == about; },
                                "the about window shows in the foreground"));
        return about;
    }

    // Waits until the main window has the keyboard again, with the focus on the help button.
    testing::AssertionResult KeyboardBackOnHelp()
    {
        return e2e::WaitFor([&] { return ::GetForegroundWindow() == window && FocusOf(window) == help; },
                            "the keyboard is back on the help button", [&] { return DescribeInput(window); });
    }

    HWND help = nullptr;
};

TEST_F(Keyboard, TabAndShiftTabGoThroughTheMainWindowInItsTabOrder)
{
    // The window's tab order, round to the first again; disabled buttons ("Zastav jdění", "Pusť
    // to", "Zastav pusť to" at start) are passed over.
    std::vector<const app::Placement*> tabbed;
    for (const app::Placement& row : app::MainWindowControls) {
        if (row.tabOrder >= 0 && row.enabled)
            tabbed.push_back(&row);
    }
    std::sort(tabbed.begin(), tabbed.end(), [](auto* a, auto* b) { return a->tabOrder < b->tabOrder; });
    std::vector<HWND> order;
    for (const app::Placement* row : tabbed)
        order.push_back(FindControl(window, row->name));
    order.push_back(order.front());
    ASSERT_EQ(order.front(), list);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == list; }, "the list has the focus at start"));
    for (size_t i = 1; i < order.size(); ++i)
        ExpectFocusAfter({VK_TAB}, order[i], window);
    for (size_t i = order.size() - 1; i-- > 0;)
        ExpectFocusAfter({VK_SHIFT, VK_TAB}, order[i], window);
}

TEST_F(Keyboard, TabLeavesTheAboutWindowsTextForOkAndShiftTabComesBack)
{
    HWND about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    HWND memo = FindControls(about, L"Edit").at(0);
    HWND ok = FindControlByText(about, L"Button", L"OK");
    ASSERT_TRUE(WaitFor([&] { return FocusOf(about) == memo; }, "the text has the focus at first"));
    ExpectFocusAfter({VK_TAB}, ok, about);
    ExpectFocusAfter({VK_SHIFT, VK_TAB}, memo, about);
    ExpectFocusAfter({VK_TAB}, ok, about);
    // Space on OK closes the window.
    TapKey(VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "Space on OK closes the about window"));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window) != FALSE; }, "the main window takes input again"));
}

TEST_F(Keyboard, EnterClicksOkWhenItsFocusCameByTheMouse)
{
    HWND about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    HWND ok = FindControlByText(about, L"Button", L"OK");
    // A click with the mouse: OK takes the focus and closes the window.
    const POINT onOk = ControlCentre(ok);
    ClickControl(ok);
    ASSERT_TRUE(e2e::WaitFor([&] { return ::IsWindowVisible(about) == FALSE; },
                             "the click on OK at " + Narrow(Position(onOk)) + " closes the about window", [&] {
                                 return "OK at " + Narrow(Position({WindowRect(ok).left, WindowRect(ok).top})) +
                                        ((::SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) ? ", pushed" : ", not pushed") +
                                        "; " + DescribeInput(about);
                             }));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window) != FALSE && ::GetForegroundWindow() == window; },
                        "the main window takes input again in the foreground"));

    // Opened again, OK has the focus it had: Enter clicks it.
    about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(e2e::WaitFor([&] { return FocusOf(about) == ok; }, "the focus is on OK",
                             [&] { return "the focus on " + DescribeControl(FocusOf(about)); }));
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "Enter on OK closes the about window"));
}

TEST_F(Keyboard, EnterClicksAMainWindowButtonWhoseFocusCameByTheMouse)
{
    // The help button clicked with the mouse, the about window closed from the keyboard: the help
    // button has the focus again, and Enter clicks it.
    HWND about = OpenAboutByClickingHelp();
    ASSERT_NE(about, nullptr);
    HWND ok = FindControlByText(about, L"Button", L"OK");
    ExpectFocusAfter({VK_TAB}, ok, about);
    TapKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "Enter on OK closes the about window"));
    ASSERT_TRUE(KeyboardBackOnHelp());
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) != FALSE; }, "Enter on the help button opens the about window"));
}

TEST_F(Keyboard, AltF4ClosesTheAboutWindowAndGivesTheKeyboardBackToTheMainWindow)
{
    HWND about = OpenAboutByClickingHelp();
    ASSERT_NE(about, nullptr);
    TapChord({VK_MENU, VK_F4});
    ASSERT_TRUE(e2e::WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "Alt+F4 closes the about window",
                             [&] { return DescribeInput(about) + "\n" + DescribeProgram(); }));
    ASSERT_TRUE(KeyboardBackOnHelp());
    EXPECT_FALSE(process->WaitForExit(std::chrono::milliseconds(0)).has_value()) << "Alt+F4 ended the program";
    // The keyboard works there: Space on the help button opens the about window again.
    TapKey(VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) != FALSE; }, "Space on the help button opens the about window"));
}

TEST_F(Keyboard, RecordPlayAndTheAboutWindowWithoutTheMouse)
{
    // Tab to "Jdi", Space: a recording of the pointer held still, until it has recorded the pointer
    // there; K stops it.
    const POINT recorded{300, 300};
    MovePointer(recorded);
    ExpectFocusAfter({VK_TAB}, record, window);
    TapKey(VK_SPACE);
    ASSERT_TRUE(ButtonsBecome({{record, false}, {stop, true}})) << "Space on Jdi did not record";
    ASSERT_TRUE(MoveAndWaitForEntry(recorded));
    ASSERT_TRUE(WaitForMoreEntries(5));
    TapKey('K');
    ASSERT_TRUE(ButtonsBecome({{stop, false}, {play, true}})) << "K did not stop the recording";

    // Tab on to "Pusť to", wherever the focus went when "Jdi" was disabled, and Enter: a playback,
    // which ends by itself.
    for (int step = 0; step < 12 && FocusOf(window) != play; ++step) {
        const HWND before = FocusOf(window);
        TapKey(VK_TAB);
        EXPECT_TRUE(WaitFor([&] { return FocusOf(window) != before; }, "Tab moves the focus on", std::chrono::seconds(5)));
    }
    ASSERT_EQ(FocusOf(window), play) << "Tab did not reach Pusť to";
    // Played from elsewhere: the pointer back where it was recorded shows the playback also when it
    // was over before a look found "Zastav pusť to" enabled. The pointer is seen elsewhere first,
    // moved again while Wine puts back the place it had.
    const POINT aside{10, 10};
    ASSERT_TRUE(WaitFor(
        [&] {
            MovePointer(aside);
            return Position(Pointer()) == Position(aside);
        },
        "the pointer is at " + Narrow(Position(aside))));
    TapKey(VK_RETURN);
    HWND stopPlaying = FindControl(window, "Button4");
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(stopPlaying) != FALSE || Position(Pointer()) == Position(recorded); },
                        "Enter on Pusť to plays the recording"));
    ASSERT_TRUE(ButtonsBecome({{play, true}, {stopPlaying, false}})) << "the playback did not end";

    // Alt+H, Tab to OK, Enter: the about window opens and closes.
    ASSERT_TRUE(BringToForeground(window));
    HWND about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    ExpectFocusAfter({VK_TAB}, FindControlByText(about, L"Button", L"OK"), about);
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "Enter on OK closes the about window"));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(window) != FALSE; }, "the main window takes input again"));
}

}  // namespace
}  // namespace e2e
