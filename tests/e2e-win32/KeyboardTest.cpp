// The program from the keyboard alone: Tab and Shift+Tab in the tab order of each window, Space
// and Enter on the button that has the focus (however the focus came there), Alt+H for the help
// button, and a walk through a recording, its playback and the about window without the mouse.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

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
        help = FindControl(window, L"Button", L"&Help");
        ASSERT_NE(help, nullptr);
    }

    // Taps the keys and waits until the focus is on the control.
    void ExpectFocusAfter(std::initializer_list<WORD> keys, HWND expected, HWND in)
    {
        TapChord(keys);
        EXPECT_TRUE(WaitUntil([&] { return FocusOf(in) == expected; }, std::chrono::seconds(5)))
            << "the focus is on " << DescribeControl(FocusOf(in)) << " instead of "
            << DescribeControl(expected);
    }

    // Opens the about window with Alt+H and waits until it shows.
    HWND OpenAboutWithAltH()
    {
        TapChord({VK_MENU, 'H'});
        HWND about = FindTopLevelWindow(process->Id(), L"O programu", std::chrono::seconds(10));
        EXPECT_NE(about, nullptr) << "Alt+H did not open the about window";
        if (about)
            EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) && ::GetForegroundWindow() == about; }));
        return about;
    }

    // Opens the about window with a click of the mouse on the help button, which takes the focus,
    // and waits until it shows with the keyboard.
    HWND OpenAboutByClickingHelp()
    {
        const RECT rect = WindowRect(help);
        ClickAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        HWND about = FindTopLevelWindow(process->Id(), L"O programu", std::chrono::seconds(10));
        EXPECT_NE(about, nullptr) << "the click on the help button did not open the about window; " << DescribeInput(window);
        if (about)
            EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) && ::GetForegroundWindow() == about; }));
        return about;
    }

    // Waits until the main window has the keyboard again, with the focus on the help button.
    testing::AssertionResult KeyboardBackOnHelp()
    {
        if (WaitUntil([&] { return ::GetForegroundWindow() == window && FocusOf(window) == help; }))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the keyboard is not back on the help button: " << DescribeInput(window);
    }

    HWND help = nullptr;
};

TEST_F(Keyboard, TabAndShiftTabGoThroughTheMainWindowInItsTabOrder)
{
    // Disabled buttons ("Zastav jdění", "Pusť to", "Zastav pusť to" at start) are passed over.
    const std::vector<HWND> order{list,
                                  record,
                                  help,
                                  FindControl(window, L"Button", L"Schovat po pusť to"),
                                  FindControl(window, L"Button", L"Pouštět dokola"),
                                  FindControl(window, L"Button", L"Smazat"),
                                  list};
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(window) == list; })) << "the list has not the focus at start";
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
    HWND ok = FindControl(about, L"Button", L"OK");
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(about) == memo; })) << "the text has not the focus at first";
    ExpectFocusAfter({VK_TAB}, ok, about);
    ExpectFocusAfter({VK_SHIFT, VK_TAB}, memo, about);
    ExpectFocusAfter({VK_TAB}, ok, about);
    // Space on OK closes the window.
    TapKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; })) << "Space on OK left it open";
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE; }));
}

TEST_F(Keyboard, EnterClicksOkWhenItsFocusCameByTheMouse)
{
    HWND about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    HWND ok = FindControl(about, L"Button", L"OK");
    // A click with the mouse: OK takes the focus and closes the window.
    const RECT rect = WindowRect(ok);
    const POINT onOk{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClickAt(onOk);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; }))
        << "the click on OK at " << Narrow(Position(onOk)) << " left it open; OK is at " << Narrow(Position({WindowRect(ok).left, WindowRect(ok).top}))
        << ((::SendMessageW(ok, BM_GETSTATE, 0, 0) & BST_PUSHED) ? ", pushed" : ", not pushed") << "; "
        << DescribeInput(about);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE && ::GetForegroundWindow() == window; }));

    // Opened again, OK has the focus it had: Enter clicks it.
    about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(about) == ok; })) << "the focus is on "
                                                                  << DescribeControl(FocusOf(about));
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; })) << "Enter on OK left it open";
}

TEST_F(Keyboard, EnterClicksAMainWindowButtonWhoseFocusCameByTheMouse)
{
    // The help button clicked with the mouse, the about window closed from the keyboard: the help
    // button has the focus again, and Enter clicks it.
    HWND about = OpenAboutByClickingHelp();
    ASSERT_NE(about, nullptr);
    HWND ok = FindControl(about, L"Button", L"OK");
    ExpectFocusAfter({VK_TAB}, ok, about);
    TapKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; })) << "Enter on OK left it open";
    ASSERT_TRUE(KeyboardBackOnHelp());
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) != FALSE; })) << "Enter on the help button did nothing";
}

TEST_F(Keyboard, AltF4ClosesTheAboutWindowAndGivesTheKeyboardBackToTheMainWindow)
{
    HWND about = OpenAboutByClickingHelp();
    ASSERT_NE(about, nullptr);
    TapChord({VK_MENU, VK_F4});
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; })) << "Alt+F4 left the about window open";
    ASSERT_TRUE(KeyboardBackOnHelp());
    EXPECT_FALSE(process->WaitForExit(std::chrono::milliseconds(0)).has_value()) << "Alt+F4 ended the program";
    // The keyboard works there: Space on the help button opens the about window again.
    TapKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) != FALSE; })) << "Space on the help button did nothing";
}

TEST_F(Keyboard, RecordPlayAndTheAboutWindowWithoutTheMouse)
{
    RemoteListView lines(list);
    // Tab to "Jdi", Space: a recording of the pointer held still; K stops it.
    const POINT recorded{300, 300};
    MovePointer(recorded.x, recorded.y);
    ExpectFocusAfter({VK_TAB}, record, window);
    TapKey(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(stop) != FALSE; })) << "Space on Jdi did not record";
    ASSERT_TRUE(WaitUntil([&] { return lines.Count() >= 5; })) << "the recording stalled";
    TapKey('K');
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(play) != FALSE; })) << "K did not stop the recording";

    // Tab on to "Pusť to", wherever the focus went when "Jdi" was disabled, and Enter: a playback,
    // which ends by itself.
    for (int step = 0; step < 12 && FocusOf(window) != play; ++step) {
        const HWND before = FocusOf(window);
        TapKey(VK_TAB);
        WaitUntil([&] { return FocusOf(window) != before; }, std::chrono::seconds(5));
    }
    ASSERT_EQ(FocusOf(window), play) << "Tab did not reach Pusť to";
    // Played from elsewhere: the pointer back where it was recorded shows the playback also when it
    // was over before a look found "Zastav pusť to" enabled.
    MovePointer(10, 10);
    TapKey(VK_RETURN);
    HWND stopPlaying = FindControl(window, L"Button", L"Zastav pusť to");
    ASSERT_TRUE(WaitUntil([&] {
        POINT at{};
        ::GetCursorPos(&at);
        return ::IsWindowEnabled(stopPlaying) != FALSE || (at.x == recorded.x && at.y == recorded.y);
    })) << "Enter on Pusť to did not play\n" << DescribeWindow(window);
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(play) != FALSE && !::IsWindowEnabled(stopPlaying); }))
        << "the playback did not end";

    // Alt+H, Tab to OK, Enter: the about window opens and closes.
    ASSERT_TRUE(BringToForeground(window));
    HWND about = OpenAboutWithAltH();
    ASSERT_NE(about, nullptr);
    ExpectFocusAfter({VK_TAB}, FindControl(about, L"Button", L"OK"), about);
    TapKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowVisible(about) == FALSE; })) << "Enter on OK left it open";
    EXPECT_TRUE(WaitUntil([&] { return ::IsWindowEnabled(window) != FALSE; }));
}

}  // namespace
}  // namespace e2e
