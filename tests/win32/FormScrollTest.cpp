// A form smaller than the area its controls cover scrolls: scroll bars come, and scrolled to their
// ends they bring the farthest control into view; at its designed size a form has none. The
// keyboard's focus is scrolled into view, and the mouse wheel scrolls.
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/win32/FormImpl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace {

bool HasBar(HWND window, LONG_PTR style)
{
    return (::GetWindowLongPtrW(window, GWL_STYLE) & style) != 0;
}

class FormScroll : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds({100, 100}, {432, 166});
        farthest.SetBounds(304, 136, 75, 25);
        nearest.SetBounds(8, 8, 75, 25);
        window = vcl::win32::WindowOf(form);
    }
    // The control's place in the client area, in pixels.
    RECT InClient(const vcl::TControl& control) const
    {
        RECT rect{};
        ::GetWindowRect(control.Platform().window, &rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
    void Resize(int width, int height)
    {
        ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    vcl::TForm form;
    vcl::TButton farthest{form};
    vcl::TButton nearest{form};
    HWND window = nullptr;
};

TEST_F(FormScroll, AtItsDesignedSizeAFormHasNoScrollBars)
{
    EXPECT_FALSE(HasBar(window, WS_HSCROLL));
    EXPECT_FALSE(HasBar(window, WS_VSCROLL));
}

TEST_F(FormScroll, SmallerThanItsControlsItScrollsTheFarthestIntoView)
{
    const RECT designed = InClient(farthest);
    const RECT designedNearest = InClient(nearest);
    Resize(200, 120);
    ASSERT_TRUE(HasBar(window, WS_HSCROLL));
    ASSERT_TRUE(HasBar(window, WS_VSCROLL));
    ::SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
    ::SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    RECT client{};
    ::GetClientRect(window, &client);
    const RECT shown = InClient(farthest);
    EXPECT_EQ(shown.right, client.right) << "the farthest control ends at " << shown.right << " of " << client.right;
    EXPECT_EQ(shown.bottom, client.bottom);
    EXPECT_EQ(shown.right - shown.left, designed.right - designed.left);
    // Back at the top-left, everything is where it was designed; made large again, the bars go.
    ::SendMessageW(window, WM_HSCROLL, SB_TOP, 0);
    ::SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(InClient(farthest).left, designed.left);
    EXPECT_EQ(InClient(nearest).top, designedNearest.top);
    Resize(900, 700);
    EXPECT_FALSE(HasBar(window, WS_HSCROLL));
    EXPECT_FALSE(HasBar(window, WS_VSCROLL));
    EXPECT_EQ(InClient(farthest).left, designed.left);
    EXPECT_EQ(InClient(farthest).top, designed.top);
}

TEST_F(FormScroll, AControlAlignedToTheTopStaysAcrossTheClientWhenScrolledSideways)
{
    vcl::TButton top{form};
    top.SetBounds(0, 0, 100, 20);
    form.SetAlign(top, vcl::TAlign::alTop);
    Resize(200, 300);
    ASSERT_TRUE(HasBar(window, WS_HSCROLL));
    ::SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
    ASSERT_GT(InClient(farthest).left, 0);
    ASSERT_LT(InClient(farthest).left, InClient(nearest).left + 304) << "the form did not scroll";
    RECT client{};
    ::GetClientRect(window, &client);
    const RECT shown = InClient(top);
    EXPECT_EQ(shown.left, 0);
    EXPECT_EQ(shown.right, client.right);
}

TEST_F(FormScroll, OnAMonitorOfAnotherDpiItStaysScrolledAsFarIntoTheDesign)
{
    Resize(200, 120);
    ::SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    ::SendMessageW(window, WM_HSCROLL, SB_LINEDOWN, 0);
    const int dpi = static_cast<int>(form.Platform().dpi);
    const int line = ::MulDiv(8, dpi, 96);
    RECT suggested{};
    ::GetWindowRect(window, &suggested);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
    for (const int bar : {SB_VERT, SB_HORZ}) {
        SCROLLINFO after{sizeof after, SIF_POS};
        ::GetScrollInfo(window, bar, &after);
        EXPECT_EQ(after.nPos, 2 * line) << (bar == SB_VERT ? "down" : "across");
    }
    // The nearest control where its designed place, less what is scrolled, puts it.
    EXPECT_EQ(InClient(nearest).top, ::MulDiv(8, 2 * dpi, 96) - 2 * line);
    EXPECT_EQ(InClient(nearest).left, ::MulDiv(8, 2 * dpi, 96) - 2 * line);
}

// Scrolled to the end, the window keeps its share of the way on the new monitor: the position
// in proportion, which the larger range there holds, not cut to the range the old DPI had.
TEST_F(FormScroll, ScrolledToTheEndItStaysAsFarOnAMonitorOfTwiceTheDpi)
{
    Resize(200, 120);
    ::SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    ::SendMessageW(window, WM_HSCROLL, SB_BOTTOM, 0);
    POINT before{};
    for (const int bar : {SB_VERT, SB_HORZ}) {
        SCROLLINFO info{sizeof info, SIF_POS};
        ::GetScrollInfo(window, bar, &info);
        ASSERT_GT(info.nPos, 0) << (bar == SB_VERT ? "down" : "across") << ": the form did not scroll";
        (bar == SB_VERT ? before.y : before.x) = info.nPos;
    }
    const int dpi = static_cast<int>(form.Platform().dpi);
    RECT suggested{};
    ::GetWindowRect(window, &suggested);
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(2 * dpi, 2 * dpi), reinterpret_cast<LPARAM>(&suggested));
    SCROLLINFO down{sizeof down, SIF_POS}, across{sizeof across, SIF_POS};
    ::GetScrollInfo(window, SB_VERT, &down);
    ::GetScrollInfo(window, SB_HORZ, &across);
    EXPECT_EQ(down.nPos, 2 * before.y) << "down, scrolled " << before.y << " before";
    EXPECT_EQ(across.nPos, 2 * before.x) << "across, scrolled " << before.x << " before";
    EXPECT_EQ(InClient(nearest).top, ::MulDiv(8, 2 * dpi, 96) - down.nPos);
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST_F(FormScroll, TabScrollsTheControlItMovesToIntoView)
{
    form.Show();
    Resize(200, 120);
    ::SetFocus(nearest.Platform().window);
    ASSERT_EQ(::GetFocus(), nearest.Platform().window);
    // Tab as the program's loops hand it on, and back with Shift+Tab.
    for (const bool back : {false, true}) {
        MSG key{nearest.Platform().window, WM_KEYDOWN, VK_TAB, 0};
        key.hwnd = ::GetFocus();
        if (back) {
            BYTE keys[256]{};
            ::GetKeyboardState(keys);
            keys[VK_SHIFT] = 0x80;
            ::SetKeyboardState(keys);
        }
        vcl::win32::DispatchToForms(key);
        if (back) {
            BYTE keys[256]{};
            ::GetKeyboardState(keys);
            keys[VK_SHIFT] = 0;
            ::SetKeyboardState(keys);
        }
        const vcl::TButton& expected = back ? nearest : farthest;
        ASSERT_EQ(::GetFocus(), expected.Platform().window) << (back ? "Shift+Tab" : "Tab");
        RECT client{};
        ::GetClientRect(window, &client);
        const RECT shown = InClient(expected);
        EXPECT_TRUE(Inside(shown, client)) << (back ? "Shift+Tab" : "Tab") << ": the focused control is at "
                                           << shown.left << "," << shown.top << "-" << shown.right << ","
                                           << shown.bottom << " in a client of " << client.right << "x" << client.bottom;
    }
}

struct Wheel {
    const char* name;
    UINT message;
    WORD keys;
    short delta;
    int bar;
};

class FormWheel : public FormScroll, public testing::WithParamInterface<Wheel> {};

TEST_P(FormWheel, TheWheelScrollsTheForm)
{
    const Wheel& wheel = GetParam();
    const RECT designed = InClient(nearest);
    Resize(200, 120);
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    ::SendMessageW(window, wheel.message, MAKEWPARAM(wheel.keys, static_cast<WORD>(wheel.delta)), 0);
    SCROLLINFO info{sizeof info, SIF_ALL};
    ::GetScrollInfo(window, wheel.bar, &info);
    const int room = info.nMax + 1 - static_cast<int>(info.nPage);
    const int expected = std::min(room, static_cast<int>(lines) * ::MulDiv(8, static_cast<int>(form.Platform().dpi), 96));
    EXPECT_EQ(info.nPos, expected);
    const RECT shown = InClient(nearest);
    if (wheel.bar == SB_HORZ) {
        EXPECT_EQ(shown.left, designed.left - expected);
        EXPECT_EQ(shown.top, designed.top);
    } else {
        EXPECT_EQ(shown.top, designed.top - expected);
        EXPECT_EQ(shown.left, designed.left);
    }
}

void PrintTo(const Wheel& wheel, std::ostream* out)
{
    *out << wheel.name;
}

INSTANTIATE_TEST_SUITE_P(Turns, FormWheel,
                         testing::Values(Wheel{"TowardsTheUser", WM_MOUSEWHEEL, 0, -WHEEL_DELTA, SB_VERT},
                                         Wheel{"TowardsTheUserWithShift", WM_MOUSEWHEEL, MK_SHIFT, -WHEEL_DELTA, SB_HORZ},
                                         Wheel{"TiltedRight", WM_MOUSEHWHEEL, 0, WHEEL_DELTA, SB_HORZ}),
                         [](const testing::TestParamInfo<Wheel>& info) { return std::string(info.param.name); });

}  // namespace
