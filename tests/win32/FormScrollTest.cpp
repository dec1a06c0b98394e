// A form smaller than the area its controls cover scrolls: scroll bars come, and scrolled to their
// ends they bring the farthest control into view; at its designed size a form has none.
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/win32/FormImpl.h"

#include <gtest/gtest.h>

#include <windows.h>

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

}  // namespace
