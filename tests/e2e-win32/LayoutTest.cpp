// The main window at the desktop's DPI: at its designed size it shows every control without
// scroll bars and every caption whole in its control; made smaller, the wheel and the scroll bar
// scroll it, through the program's own message loop, and it stays where they put it.
#include "Harness.h"
#include "Keyboard.h"
#include "MainWindowFixture.h"
#include "TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace e2e {
namespace {

bool HasScrollBar(HWND window, LONG_PTR bar)
{
    return (::GetWindowLongPtrW(window, GWL_STYLE) & bar) != 0;
}

// The caption's width in the windows' font ("MS Sans Serif" 8, in TrueType "Microsoft Sans
// Serif") at the desktop's DPI; an access key's "&" takes no room.
LONG TextWidth(const std::wstring& text)
{
    HFONT font = ::CreateFontW(-Scaled(11), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"Microsoft Sans Serif");
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ previous = ::SelectObject(dc, font);
    RECT rect{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(nullptr, dc);
    ::DeleteObject(font);
    return rect.right - rect.left;
}

// The room a control needs for its caption: a push button's edges and focus ring on both sides, the
// help button's glyph before the text, a check box's box before it.
LONG NeededWidth(HWND control)
{
    const std::wstring text = WindowText(control);
    const LONG_PTR type = ::GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    if (ClassName(control) != L"Button")
        return TextWidth(text);
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        return ::GetSystemMetricsForDpi(SM_CXMENUCHECK, ExpectedDpi()) + Scaled(4) + TextWidth(text);
    const LONG glyph = text == L"&Help" ? Scaled(18) + Scaled(4) : 0;
    return glyph + TextWidth(text) + 2 * Scaled(4);
}

// Every caption of the window whole in its control, and every control inside the client area.
void ExpectCaptionsFit(HWND window)
{
    const RECT client = ClientRect(window);
    for (const wchar_t* className : {L"Button", L"Static"}) {
        for (HWND control : FindControls(window, className)) {
            const RECT rect = RectInParent(control);
            const std::string name = Narrow(WindowText(control));
            EXPECT_GE(rect.right - rect.left, NeededWidth(control))
                << "\"" << name << "\" is " << rect.right - rect.left << " px wide at " << ExpectedDpi() << " DPI";
            EXPECT_LE(rect.right, client.right) << "\"" << name << "\" ends past the client's " << client.right << " px";
            EXPECT_LE(rect.bottom, client.bottom) << "\"" << name << "\" ends below the client's " << client.bottom << " px";
        }
    }
}

// The program's own windows, which the harness's stand-in does not lay out.
class Layout : public MainWindow {};

TEST_F(Layout, AtItsDesignedSizeTheWindowHasNoScrollBarsAndEveryCaptionFits)
{
    EXPECT_FALSE(HasScrollBar(window, WS_HSCROLL)) << DescribeWindow(window);
    EXPECT_FALSE(HasScrollBar(window, WS_VSCROLL)) << DescribeWindow(window);
    const RECT client = ClientRect(window);
    EXPECT_GE(client.right, Scaled(432));
    EXPECT_GE(client.bottom, Scaled(166));
    ExpectCaptionsFit(window);
}

TEST_F(Layout, TheListIsNamedForScreenReaders)
{
    EXPECT_EQ(WindowText(list), L"Záznam");
}

TEST_F(Layout, TheAboutWindowsTextAndOkFitAtItsDesignedSize)
{
    ClickControl(FindControl(window, "BitBtn1"));
    HWND about = FindTopLevelWindow(process->Id(), L"O programu");
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) != FALSE; }, "the about window shows"));
    EXPECT_FALSE(HasScrollBar(about, WS_HSCROLL));
    EXPECT_FALSE(HasScrollBar(about, WS_VSCROLL));
    ExpectCaptionsFit(about);
    ClickControl(FindControlByText(about, L"Button", L"OK"));
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(about) == FALSE; }, "the about window closes"));
}

class SmallMainWindow : public MainWindow {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MainWindow::SetUp());
        // A client of 200 × 60 designed pixels: far smaller than the controls cover, so that the
        // wheel's lines and the scroll bar's never reach an end by themselves.
        const RECT frame = WindowRect(window);
        const RECT client = ClientRect(window);
        const int width = frame.right - frame.left - client.right + Scaled(200);
        const int height = frame.bottom - frame.top - client.bottom + Scaled(60);
        ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ASSERT_TRUE(WaitFor([&] { return HasScrollBar(window, WS_VSCROLL) && HasScrollBar(window, WS_HSCROLL); },
                            "both scroll bars show"))
            << DescribeWindow(window);
        ASSERT_TRUE(BringToForeground(window));
        ASSERT_EQ(FocusOf(window), list) << "the list, at the top, has the focus";
    }
    // The top of "Jdi" in the client area, and the bottom of the lowest control.
    LONG RecordTop() const { return RectInParent(record).top; }
    LONG LowestBottom() const
    {
        LONG lowest = 0;
        for (const wchar_t* className : {L"Button", L"Static", L"SysListView32"}) {
            for (HWND control : FindControls(window, className))
                lowest = std::max(lowest, RectInParent(control).bottom);
        }
        return lowest;
    }
    testing::AssertionResult Becomes(const char* what, const std::function<LONG()>& value, LONG expected) const
    {
        if (WaitFor([&] { return value() == expected; }, std::string(what) + " becomes " + std::to_string(expected),
                    std::chrono::seconds(10)))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << what << " stayed at " << value() << ", not " << expected
                                           << "; the focus on " << Narrow(WindowText(FocusOf(window)));
    }
};

TEST_F(SmallMainWindow, TheWheelAndTheScrollBarScrollItAwayFromTheFocusAndItStaysThere)
{
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ASSERT_TRUE(lines > 0 && lines <= 8) << "the wheel scrolls " << lines << " lines a notch";
    const RECT client = ClientRect(window);
    POINT inside{Scaled(124), client.bottom / 2};
    ::ClientToScreen(window, &inside);
    MovePointer(inside);

    // A notch towards the user, down by the wheel's lines of 8 designed pixels, posted to the
    // window as the system posts a turn over it: a turn made with SendInput goes where the
    // program's Wine last saw the pointer, which can be over the list (that scrolls itself).
    ::PostMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), MAKELPARAM(inside.x, inside.y));
    EXPECT_TRUE(Becomes("the top of Jdi", [&] { return RecordTop(); },
                        Scaled(8) - static_cast<LONG>(lines) * Scaled(8)));
    // The scroll bar to its end, then a line back: a message each, through the program's loop.
    ::PostMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_TRUE(Becomes("the lowest control's bottom", [&] { return LowestBottom(); }, client.bottom));
    ::PostMessageW(window, WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_TRUE(Becomes("the lowest control's bottom", [&] { return LowestBottom(); }, client.bottom + Scaled(8)));
    // The bar's down arrow, clicked: the line comes back.
    const int bar = ::GetSystemMetricsForDpi(SM_CXVSCROLL, ExpectedDpi());
    const int arrow = ::GetSystemMetricsForDpi(SM_CYVSCROLL, ExpectedDpi());
    POINT downArrow{client.right + bar / 2, client.bottom - arrow / 2};
    ::ClientToScreen(window, &downArrow);
    QuickClick(downArrow);
    EXPECT_TRUE(Becomes("the lowest control's bottom", [&] { return LowestBottom(); }, client.bottom));
    // Tab moves the focus, and the form scrolls to it: the list at the top comes back into view.
    MovePointer(inside);
    TapKey(VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(window) == record; }, "Tab brings the focus to Jdi"));
    EXPECT_TRUE(Becomes("the top of Jdi", [&] { return RecordTop(); }, 0));
}

}  // namespace
}  // namespace e2e
