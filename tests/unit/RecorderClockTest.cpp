// The recorder on a desktop that has a clock of its own: "cas" ticks from it and from nothing else.
#include "app/MainForm.h"
#include "input/ReadingClock.h"
#include "input/scripted/ScriptedDesktop.h"
#include "vcl/Application.h"
#include "vcl/qt/Widgets.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

namespace {

// The scripted desktop with a clock that ticks when the test says so.
class ClockedDesktop final : public input::Desktop, public input::ReadingClock {
public:
    input::ScriptedDesktop scripted;
    int starts = 0;
    int stops = 0;

    bool Fire()
    {
        if (!tick_)
            return false;
        tick_();
        return true;
    }

    bool CursorPos(input::POINT& point) override { return scripted.CursorPos(point); }
    bool MoveCursor(int32_t x, int32_t y) override { return scripted.MoveCursor(x, y); }
    uint16_t KeyState(int virtualKey) override { return scripted.KeyState(virtualKey); }
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override
    {
        scripted.ButtonEvent(flags, dx, dy, data, extraInfo);
    }
    input::ReadingClock* Clock() override { return this; }
    void Start(std::function<void()> tick) override
    {
        ++starts;
        tick_ = std::move(tick);
    }
    void Stop() override
    {
        ++stops;
        tick_ = nullptr;
    }

private:
    std::function<void()> tick_;
};

class RecorderClock : public testing::Test {
protected:
    void SetUp() override
    {
        auto clocked = std::make_unique<ClockedDesktop>();
        desktop = clocked.get();
        input::InstallDesktop(std::move(clocked));
        application = std::make_unique<vcl::TApplication>("/usr/bin/mivoro-toy");
        application->CreateForm(form);
    }
    void TearDown() override
    {
        application.reset();
        input::InstallDesktop(nullptr);
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < form->ListBox1->Items().Count(); ++i)
            entries.push_back(form->ListBox1->Items().Strings(i));
        return entries;
    }

    ClockedDesktop* desktop = nullptr;
    std::unique_ptr<vcl::TApplication> application;
    app::TForm1* form = nullptr;
};

}  // namespace

TEST_F(RecorderClock, JdiStartsTheDesktopsClockWhoseTicksRecordAndKStopsIt)
{
    EXPECT_FALSE(desktop->Fire()) << "not started with the window";
    form->Button1->Click();
    EXPECT_EQ(desktop->starts, 1);
    EXPECT_FALSE(vcl::qt::TimerOf(*form->cas)->isActive()) << "no second timer beside the clock";
    desktop->scripted.PlaceCursor(10, 20);
    ASSERT_TRUE(desktop->Fire());
    desktop->scripted.PlaceCursor(11, 21);
    desktop->scripted.Tap(input::VK_LBUTTON);
    ASSERT_TRUE(desktop->Fire());
    desktop->scripted.Tap(input::VK_K);
    ASSERT_TRUE(desktop->Fire());
    EXPECT_EQ(desktop->stops, 1);
    EXPECT_FALSE(desktop->Fire()) << "no tick after K";
    EXPECT_EQ(Entries(), (std::vector<std::string>{"10,20", "11,21lklik", "11,21", "11,21"}));
    EXPECT_TRUE(form->Button1->Enabled());

    form->Button1->Click();
    EXPECT_EQ(desktop->starts, 2) << "a new start, a new clock";
    form->Button2->Click();
    EXPECT_EQ(desktop->stops, 2);
}

TEST(RecorderTimer, OnADesktopWithoutAClockIsTheSystemsTimer)
{
    input::InstallDesktop(std::make_unique<input::ScriptedDesktop>());
    vcl::TApplication application("/usr/bin/mivoro-toy");
    app::TForm1* form = nullptr;
    application.CreateForm(form);
    EXPECT_EQ(form->cas->TickSource(), nullptr);
    form->Button1->Click();
    EXPECT_TRUE(vcl::qt::TimerOf(*form->cas)->isActive());
    form->Button2->Click();
    EXPECT_FALSE(vcl::qt::TimerOf(*form->cas)->isActive());
    input::InstallDesktop(nullptr);
}
