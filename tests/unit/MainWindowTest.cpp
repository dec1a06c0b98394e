#include "MainWindowFixture.h"

#include "app/Icon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QSet>

#include <functional>

namespace {

struct Control {
    const char* name;
    QRect geometry;
    const char* text;
    bool enabled;
};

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
        auto* widget = form->Client()->findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        EXPECT_EQ(widget->pos(), control.geometry.topLeft()) << control.name;
        if (!control.geometry.size().isEmpty())
            EXPECT_EQ(widget->size(), control.geometry.size()) << control.name;
        EXPECT_EQ(widget->isEnabled(), control.enabled) << control.name;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget))
            text = label->text();
        EXPECT_EQ(text, QString::fromUtf8(control.text)) << control.name;
    }
    EXPECT_EQ(form->Window()->windowTitle(), "Mivoro toy");
    EXPECT_EQ(form->Label2->Label()->text().size(), 13);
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
    const QSet<QString> controls{"ListBox1", "Button1", "Button2", "Button3", "Button4", "BitBtn1", "CheckBox1", "CheckBox2", "Button5"};
    QStringList order;
    QWidget* widget = form->ListBox1->Widget();
    EXPECT_EQ(form->Window()->focusWidget(), widget);
    for (int i = 0; i < 9; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (!controls.contains(widget->objectName()) || widget->focusPolicy() == Qt::NoFocus || !widget->isEnabled())
            widget = widget->nextInFocusChain();
    }
    // The disabled buttons are skipped while disabled, as Tab does.
    EXPECT_EQ(order, (QStringList{"ListBox1", "Button1", "BitBtn1", "CheckBox1", "CheckBox2", "Button5", "ListBox1",
                                  "Button1", "BitBtn1"}));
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
    EXPECT_TRUE(failures.isEmpty()) << failures.join('\n').toStdString();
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

TEST_F(MainWindow, HelpButtonAnswersHAloneOnlyWhereNoTextIsTyped)
{
    int clicks = 0;
    form->BitBtn1->OnClick = [&](vcl::TObject*) { ++clicks; };
    form->Show();
    auto press = [](QWidget* widget, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_H, modifiers, QStringLiteral("h"));
        QApplication::sendEvent(widget, &event);
    };
    press(form->Button1->Widget(), Qt::NoModifier);
    press(form->CheckBox1->Widget(), Qt::NoModifier);
    EXPECT_EQ(clicks, 2);
    press(form->ListBox1->View(), Qt::NoModifier);
    press(form->Button1->Widget(), Qt::ControlModifier);
    EXPECT_EQ(clicks, 2);
}

TEST(ApplicationIcon, Is32By32InAtMostSixteenColours)
{
    QImage icon = app::ApplicationIconImage();
    EXPECT_EQ(icon.size(), QSize(32, 32));
    QSet<QRgb> colours;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            colours.insert(icon.pixel(x, y));
    EXPECT_LE(colours.size(), 16);
    EXPECT_EQ(icon.pixel(25, 12) & 0xffffff, 0x00ffffu) << "the cyan disc in the middle";
    EXPECT_EQ(icon.pixel(13, 12) & 0xffffff, 0xffffffu) << "the white arrow";
    EXPECT_EQ(icon.pixel(0, 0) & 0xffffff, 0xff0000u);
    EXPECT_EQ(icon.pixel(31, 0) & 0xffffff, 0x0000ffu);
    EXPECT_EQ(icon.pixel(0, 31) & 0xffffff, 0x008000u);
}
