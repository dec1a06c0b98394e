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
        // The system hears of the form's activation from the X server, and of an earlier test's
        // window losing the focus, only when it next looks at its events, which Wine also does
        // in the middle of a step (after a few hundred sent messages, a count an earlier test
        // may have run up): the news would take the focus that the step checks. Heard first.
        ASSERT_TRUE(AwaitActive()) << "the form did not become the active window; active "
                                   << ::GetActiveWindow() << ", foreground " << ::GetForegroundWindow()
                                   << ", the form " << vcl::win32::WindowOf(form);
    }
    // Handles the thread's messages as the program's loop does until the form is the active and
    // foreground window and nothing more comes while the loop waits (for at most 5 s); whether it
    // is active then.
    bool AwaitActive()
    {
        HWND window = vcl::win32::WindowOf(form);
        const auto active = [window] {
            return ::GetActiveWindow() == window && ::GetForegroundWindow() == window;
        };
        const ULONGLONG end = ::GetTickCount64() + 5000;
        while (::GetTickCount64() < end) {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
                vcl::win32::DispatchToForms(message);
            const bool was = active();
            if (!was)
                ::SetForegroundWindow(window);
            if (::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT) == WAIT_TIMEOUT && was)
                return true;
        }
        return active();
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
        const vcl::TControl* focused;  // none: the form itself
    };
    const Step steps[] = {
        {"Tab from the text", [&] { ::SetFocus(text.Platform().window); Dispatch(WM_KEYDOWN, VK_TAB); }, &first},
        {"Tab", [&] { Dispatch(WM_KEYDOWN, VK_TAB); }, &second},
        {"a click on the first button", [&] { ClickWithTheMouse(first); }, &first},
        {"the layer's SelectNext", [&] { form.SelectNext(true); }, &second},
        {"Tab back to the text", [&] { Dispatch(WM_KEYDOWN, VK_TAB); }, &text},
        {"the layer's SetFocus", [&] { second.SetFocus(); }, &second},
        // As the program disables the button that started a recording: the form takes the focus.
        {"the focused button disabled", [&] { second.SetEnabled(false); }, nullptr},
    };
    for (const Step& step : steps) {
        step.move();
        ASSERT_EQ(::GetFocus(), step.focused ? step.focused->Platform().window : vcl::win32::WindowOf(form))
            << step.how;
        EXPECT_EQ(WearsTheRing(first), step.focused == &first) << step.how << ": the first button";
        EXPECT_EQ(WearsTheRing(second), step.focused == &second) << step.how << ": the second button";
    }
}

}  // namespace
