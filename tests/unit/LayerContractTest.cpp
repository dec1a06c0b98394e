// What the program relies on the component layer for, through the layer alone, so that the same
// cases run on every platform's layer (Qt Widgets here, Win32 under Wine): a failure in a handler
// reported under the application title, Click whatever the enabled state, and the list box's
// reading, appending and refusals. What only Qt shows is in ComponentLayerTest.cpp.
#include "vcl/Application.h"
#include "vcl/Button.h"
#include "vcl/Exceptions.h"
#include "vcl/Form.h"
#include "vcl/ListBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LayerContract : public testing::Test {
protected:
    void SetUp() override
    {
        application.SetFailureReporter([this](const std::string& caption, const std::string& text) {
            reported.push_back(caption + ": " + text);
        });
    }
    vcl::TApplication application{"/usr/bin/mivoro-toy"};
    // What the components sit on.
    vcl::TForm form;
    std::vector<std::string> reported;
};

TEST_F(LayerContract, AFailureInAHandlerIsReportedWithTheTitleAndGoesNoFurther)
{
    vcl::RunGuarded([] { throw vcl::EListError::IndexOutOfBounds(3); });
    vcl::RunGuarded([] { throw vcl::EOutOfResources::CannotInsertLine(); });
    EXPECT_EQ(reported, (std::vector<std::string>{"mivoro-toy: List index out of bounds (3)", "mivoro-toy: Unable to insert a line."}));
}

TEST_F(LayerContract, ClickRunsTheHandlerWhateverTheEnabledState)
{
    vcl::TButton button(form);
    int clicks = 0;
    vcl::TObject* sender = nullptr;
    button.OnClick = [&](vcl::TObject* from) { ++clicks; sender = from; };
    button.SetEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(sender, &button);
    EXPECT_FALSE(button.Enabled());
}

TEST_F(LayerContract, TheListBoxReadsAppendsAndRefuses)
{
    vcl::TListBox list(form);
    auto& items = list.Items();
    items.Add("1,2");
    items.Add("3,4lklik");
    EXPECT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Strings(0), "1,2");
    EXPECT_EQ(items.Strings(1), "3,4lklik");
    for (int outside : {-1, 2}) {
        try {
            items.Strings(outside);
            FAIL() << outside;
        } catch (const vcl::EListError& failure) {
            EXPECT_EQ(std::string(failure.what()), "List index out of bounds (" + std::to_string(outside) + ")");
        }
    }
    items.SetCapacity(2);
    EXPECT_THROW(items.Add("5,6"), vcl::EOutOfResources);
    EXPECT_EQ(items.Count(), 2);
    items.Clear();
    EXPECT_EQ(items.Count(), 0);
}

}  // namespace
