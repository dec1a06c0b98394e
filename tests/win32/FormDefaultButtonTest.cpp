// The default push button of a form follows the keyboard's focus, however the focus came: the
// focused push button wears the default ring and the others do not, so that the ring shows what
// Enter clicks; with the focus on another kind of control no button wears it.
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/Memo.h"
#include "vcl/win32/FormImpl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

namespace {

bool WearsTheRing(const vcl::TControl& button)
{
    return (::GetWindowLongPtrW(button.Platform().window, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

class FormDefaultButton : public testing::Test {
protected:
    void SetUp() override
    {
        form.SetBounds({100, 100}, {300, 120});
        text.SetBounds(8, 8, 120, 60);
        first.SetBounds(150, 8, 75, 25);
        second.SetBounds(150, 40, 75, 25);
        form.SetTabOrder({&text, &first, &second});
        form.Show();
    }
    // A key or a mouse button as the program's loops hand it on.
    static void Dispatch(UINT message, WPARAM wParam, LPARAM lParam = 0)
    {
        MSG input{::GetFocus(), message, wParam, lParam};
        vcl::win32::DispatchToForms(input);
    }
    static void ClickWithTheMouse(const vcl::TControl& button)
    {
        MSG down{button.Platform().window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5)};
        vcl::win32::DispatchToForms(down);
        MSG up{button.Platform().window, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)};
        vcl::win32::DispatchToForms(up);
    }

    vcl::TForm form;
    vcl::TMemo text{form};
    vcl::TButton first{form};
    vcl::TButton second{form};
};

TEST_F(FormDefaultButton, TheRingGoesWithTheFocus)
{
    struct Step {
        const char* how;
        std::function<void()> move;
        const vcl::TControl* focused;
    };
    const Step steps[] = {
        {"Tab from the text", [&] { ::SetFocus(text.Platform().window); Dispatch(WM_KEYDOWN, VK_TAB); }, &first},
        {"Tab", [&] { Dispatch(WM_KEYDOWN, VK_TAB); }, &second},
        {"a click on the first button", [&] { ClickWithTheMouse(first); }, &first},
        {"the layer's SelectNext", [&] { form.SelectNext(true); }, &second},
        {"Tab back to the text", [&] { Dispatch(WM_KEYDOWN, VK_TAB); }, &text},
    };
    for (const Step& step : steps) {
        step.move();
        ASSERT_EQ(::GetFocus(), step.focused->Platform().window) << step.how;
        EXPECT_EQ(WearsTheRing(first), step.focused == &first) << step.how << ": the first button";
        EXPECT_EQ(WearsTheRing(second), step.focused == &second) << step.how << ": the second button";
    }
}

}  // namespace
