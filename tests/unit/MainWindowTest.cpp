#include "LayerPrinters.h"
#include "MainWindowFixture.h"

#include "app/WindowFont.h"

#include <functional>

namespace {

struct Control {
    const char* name;
    vcl::TRect bounds;  // a label's size follows its text
    const char* text;
    bool enabled;
};

// The text a control shows, of the kinds that show one.
std::string CaptionOf(const vcl::TControl& control)
{
    if (auto* button = dynamic_cast<const vcl::TButton*>(&control))
        return button->Caption();
    if (auto* label = dynamic_cast<const vcl::TLabel*>(&control))
        return label->Caption();
    if (auto* box = dynamic_cast<const vcl::TCheckBox*>(&control))
        return box->Caption();
    return {};
}

}  // namespace

class MainWindow : public MainWindowFixture {};

TEST_F(MainWindow, ControlsStartAtTheirPlacesWithTheirTextsAndStates)
{
    const Control controls[] = {
        {"ListBox1", {0, 8, 121, 97}, "", true},
        {"Button1", {128, 8, 75, 25}, "Jdi", true},
        {"Button2", {128, 40, 75, 25}, "Zastav jdění", false},
        {"Label1", {320, 144, 0, 0}, "made by Tobrelo 2005", true},
        {"Button3", {304, 8, 75, 25}, "Pusť to", false},
        {"Button4", {304, 40, 73, 25}, "Zastav pusť to", false},
        {"BitBtn1", {8, 136, 57, 25}, "&Help", true},
        {"Label2", {208, 48, 0, 0}, "= klávesa \"k\"", true},
        {"CheckBox1", {136, 120, 121, 17}, "Schovat po pusť to", true},
        {"CheckBox2", {136, 144, 97, 17}, "Pouštět dokola", true},
        {"Button5", {16, 104, 75, 25}, "Smazat", true},
    };
    for (const Control& control : controls) {
        const vcl::TControl* found = form->FindControl(control.name);
        ASSERT_NE(found, nullptr) << control.name;
        EXPECT_EQ(found->BoundsRect().TopLeft(), control.bounds.TopLeft()) << control.name;
        if (!control.bounds.IsEmpty())
            EXPECT_EQ(found->BoundsRect().Size(), control.bounds.Size()) << control.name;
        EXPECT_EQ(found->Enabled(), control.enabled) << control.name;
        EXPECT_EQ(CaptionOf(*found), control.text) << control.name;
    }
    EXPECT_EQ(form->Name(), "Form1");
    EXPECT_EQ(form->Caption(), "Mivoro toy");
    EXPECT_EQ(form->ClientSize(), (vcl::TSize{432, 166}));
    EXPECT_EQ(form->Font(), app::WindowFont());
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_FALSE(form->CheckBox2->Checked());
    EXPECT_FALSE(form->cas->Enabled());
    EXPECT_FALSE(form->promitac->Enabled());
    EXPECT_EQ(form->cas->Interval(), 1);
    EXPECT_EQ(form->ListBox1->Items().Count(), 0);
}

TEST_F(MainWindow, TabGoesThroughTheControlsInDesignedOrderFromTheList)
{
    form->Show();
    EXPECT_TRUE(form->ListBox1->Focused());
    std::vector<std::string> order;
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(form->ActiveControl(), nullptr) << "after " << i << " Tabs";
        order.push_back(form->ActiveControl()->Name());
        form->SelectNext();
    }
    // The disabled buttons are skipped while disabled, as Tab does.
    EXPECT_EQ(order, (std::vector<std::string>{"ListBox1", "Button1", "BitBtn1", "CheckBox1", "CheckBox2", "Button5",
                                               "ListBox1", "Button1", "BitBtn1"}));
    EXPECT_EQ(form->ActiveControl(), form->CheckBox1);
    for (int i = 0; i < 3; ++i)
        form->SelectNext(false);
    EXPECT_EQ(form->ActiveControl(), form->ListBox1) << "Shift+Tab goes back";
    form->SelectNext(false);
    EXPECT_EQ(form->ActiveControl(), form->Button5) << "and round from the first to the last";
    EXPECT_EQ(form->FindControl("Label1"), form->Label1);
    EXPECT_EQ(form->FindControl("cas"), nullptr) << "a timer is no control";
}

TEST_F(MainWindow, FormCreateResetsTheSharedState)
{
    app::leftHeld = true;
    app::rightHeld = true;
    app::playIndex = 7;
    form->FormCreate(form);
    EXPECT_FALSE(app::leftHeld);
    EXPECT_FALSE(app::rightHeld);
    EXPECT_EQ(app::playIndex, 0);
}

// The enabling rules: what each sequence of clicks and ticks leaves enabled.
struct Rule {
    const char* name;
    std::vector<const char*> steps;
    bool cas, promitac, jdi, zastavJdeni, pustTo, zastavPustTo;
};

class EnablingRules : public MainWindowFixture, public testing::WithParamInterface<Rule> {
protected:
    void Do(const std::string& step)
    {
        if (step == "Jdi") form->Button1->Click();
        else if (step == "Zastav jdění") form->Button2->Click();
        else if (step == "K") { desktop->Tap(input::VK_K); RecordTick(); }
        else if (step == "Pusť to") form->Button3->Click();
        else if (step == "Zastav pusť to") form->Button4->Click();
        else if (step == "Smazat") form->Button5->Click();
        else if (step == "record") RecordTick();
        else if (step == "play") PlayTick();
        else if (step == "loop") form->CheckBox2->SetChecked(true);
        else FAIL() << step;
    }
};

TEST_P(EnablingRules, LeaveTheTimersAndButtonsAsDesigned)
{
    const Rule& rule = GetParam();
    for (const char* step : rule.steps)
        Do(step);
    EXPECT_EQ(form->cas->Enabled(), rule.cas);
    EXPECT_EQ(form->promitac->Enabled(), rule.promitac);
    EXPECT_EQ(form->Button1->Enabled(), rule.jdi);
    EXPECT_EQ(form->Button2->Enabled(), rule.zastavJdeni);
    EXPECT_EQ(form->Button3->Enabled(), rule.pustTo);
    EXPECT_EQ(form->Button4->Enabled(), rule.zastavPustTo);
    EXPECT_TRUE(form->Button5->Enabled());
    EXPECT_TRUE(form->BitBtn1->Enabled());
    EXPECT_EQ(failures, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, EnablingRules,
    testing::Values(
        Rule{"AtStart", {}, false, false, true, false, false, false},
        Rule{"SmazatOnEmptyList", {"Smazat"}, false, false, true, false, false, false},
        Rule{"Jdi", {"Jdi"}, true, false, false, true, false, false},
        Rule{"ZastavJdeni", {"Jdi", "record", "Zastav jdění"}, false, false, true, false, true, false},
        Rule{"K", {"Jdi", "record", "K"}, false, false, true, false, true, false},
        Rule{"StopBeforeFirstTick", {"Jdi", "Zastav jdění"}, false, false, true, false, true, false},
        Rule{"SmazatAfterRecording", {"Jdi", "record", "Zastav jdění", "Smazat"}, false, false, true, false, false, false},
        Rule{"SmazatWhileRecording", {"Jdi", "record", "Smazat", "record"}, true, false, false, true, false, false},
        Rule{"PustTo", {"Jdi", "record", "record", "Zastav jdění", "Pusť to"}, false, true, true, false, false, true},
        Rule{"ZastavPustTo", {"Jdi", "record", "K", "Pusť to", "Zastav pusť to"}, false, false, true, false, true, false},
        Rule{"PassEnds", {"Jdi", "record", "K", "Pusť to", "play", "play"}, false, false, true, false, true, false},
        Rule{"PassEndsInLoop", {"loop", "Jdi", "record", "K", "Pusť to", "play", "play"}, false, true, true, false, false, true},
        Rule{"JdiDuringPlayback", {"Jdi", "record", "K", "Pusť to", "Jdi"}, true, true, false, true, false, true},
        Rule{"SmazatDuringPlayback", {"Jdi", "record", "K", "Pusť to", "Smazat"}, false, true, true, false, false, true},
        Rule{"StopRecordingDuringPlayback", {"Jdi", "record", "K", "Pusť to", "Jdi", "Zastav jdění"}, false, true, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });
