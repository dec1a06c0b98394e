// A form the program shows again by itself (the main window at the end of a playback) comes back
// in the state it had when it was hidden, normal, maximised or minimised, at its place and size;
// one that is still visible is only raised.
#include "vcl/Form.h"
#include "vcl/win32/FormImpl.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <ostream>

namespace {

struct ShownState {
    const char* name;
    int command;  // what the user made of the window before the program hid it
    bool hidden;  // hidden by the program, or left visible
};

std::ostream& operator<<(std::ostream& out, const ShownState& row)
{
    return out << row.name;
}

class FormShownAgain : public testing::TestWithParam<ShownState> {};

TEST_P(FormShownAgain, ComesBackInTheStateAndPlaceItHad)
{
    vcl::TForm form;
    form.SetBounds({120, 90}, {300, 150});
    form.Show();
    HWND window = vcl::win32::WindowOf(form);
    ::ShowWindow(window, GetParam().command);
    WINDOWPLACEMENT before{sizeof before};
    ASSERT_TRUE(::GetWindowPlacement(window, &before));
    const bool zoomed = ::IsZoomed(window) != FALSE;
    const bool iconic = ::IsIconic(window) != FALSE;
    if (GetParam().hidden) {
        form.Hide();
        ASSERT_FALSE(form.Visible());
    }
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(::IsZoomed(window) != FALSE, zoomed) << "maximised before: " << zoomed;
    EXPECT_EQ(::IsIconic(window) != FALSE, iconic) << "minimised before: " << iconic;
    WINDOWPLACEMENT after{sizeof after};
    ASSERT_TRUE(::GetWindowPlacement(window, &after));
    EXPECT_TRUE(::EqualRect(&after.rcNormalPosition, &before.rcNormalPosition))
        << "normal place " << after.rcNormalPosition.left << "," << after.rcNormalPosition.top << " "
        << after.rcNormalPosition.right << "," << after.rcNormalPosition.bottom << ", was "
        << before.rcNormalPosition.left << "," << before.rcNormalPosition.top << " "
        << before.rcNormalPosition.right << "," << before.rcNormalPosition.bottom;
}

INSTANTIATE_TEST_SUITE_P(States, FormShownAgain,
                         testing::Values(ShownState{"NormalHidden", SW_SHOWNORMAL, true},
                                         ShownState{"MaximisedHidden", SW_MAXIMIZE, true},
                                         ShownState{"MinimisedHidden", SW_MINIMIZE, true},
                                         ShownState{"MaximisedVisible", SW_MAXIMIZE, false},
                                         ShownState{"MinimisedVisible", SW_MINIMIZE, false}),
                         [](const testing::TestParamInfo<ShownState>& info) { return info.param.name; });

}  // namespace
