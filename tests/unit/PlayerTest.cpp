#include "MainWindowFixture.h"

using Event = input::ScriptedDesktop::Event;
using Log = std::vector<Event>;

namespace {

Event Move(int32_t x, int32_t y) { return {Event::Move, 0, x, y}; }
Event Button(uint32_t flags, int32_t x, int32_t y) { return {Event::Button, flags, x, y}; }

}  // namespace

void PrintTo(const Event& event, std::ostream* out)
{
    *out << (event.kind == Event::Move ? "Move" : "Button") << "(" << event.flags << ", " << event.x << ", " << event.y << ")";
}

class Player : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        form->Show();
    }
    void Start() { form->Button3->Click(); }
    void Stop() { form->Button4->Click(); }
    bool Playing() const { return form->promitac->Enabled(); }
};

TEST_F(Player, PassMovesAndClicksExactlyAsRecorded)
{
    SetEntries({"10,20", "11,21lklik", "11,21", "-30,40rklik", "-30,40lklik", "-31,41"});
    Start();
    for (int tick = 0; tick < 6; ++tick)
        PlayTick();
    using namespace input;
    EXPECT_EQ(desktop->Log(), (Log{Move(10, 20), Move(11, 21), Button(MOUSEEVENTF_LEFTDOWN, 11, 21),
                                   Button(MOUSEEVENTF_LEFTUP, 11, 21), Move(11, 21), Move(-30, 40),
                                   Button(MOUSEEVENTF_RIGHTDOWN, -30, 40), Button(MOUSEEVENTF_RIGHTUP, -30, 40),
                                   Move(-30, 40), Button(MOUSEEVENTF_LEFTDOWN, -30, 40),
                                   Button(MOUSEEVENTF_LEFTUP, -30, 40), Move(-31, 41)}));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(app::playIndex, 0);
}

TEST_F(Player, PassEndWithoutLoopStopsAndShowsTheWindow)
{
    SetEntries({"1,1", "2,2"});
    form->CheckBox1->SetChecked(true);
    Start();
    EXPECT_FALSE(form->Visible());
    PlayTick();
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(form->Visible());
    PlayTick();
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(form->Visible());
    EXPECT_TRUE(form->Button3->Enabled());
    EXPECT_FALSE(form->Button4->Enabled());
}

TEST_F(Player, LoopStartsAgainUntilUnticked)
{
    SetEntries({"1,1", "2,2"});
    form->CheckBox2->SetChecked(true);
    Start();
    for (int tick = 0; tick < 5; ++tick)
        PlayTick();
    EXPECT_EQ(desktop->Log(), (Log{Move(1, 1), Move(2, 2), Move(1, 1), Move(2, 2), Move(1, 1)}));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(app::playIndex, 1);
    form->CheckBox2->SetChecked(false);
    PlayTick();
    EXPECT_FALSE(Playing()) << "ends at the end of the current pass";
    EXPECT_EQ(app::playIndex, 0);
}

TEST_F(Player, OneEntryLoopPlaysItOnEveryTick)
{
    SetEntries({"4,4lklik"});
    form->CheckBox2->SetChecked(true);
    Start();
    PlayTick();
    PlayTick();
    EXPECT_EQ(desktop->Log().size(), 6u) << "a move and one press-and-release per tick";
    EXPECT_TRUE(Playing());
}

TEST_F(Player, HideBoxIsReadOnlyAtStart)
{
    SetEntries({"1,1", "2,2"});
    Start();
    form->CheckBox1->SetChecked(true);
    PlayTick();
    EXPECT_TRUE(form->Visible());
    PlayTick();
    EXPECT_TRUE(form->Visible());
}

TEST_F(Player, StopThenStartBeginsAtTheFirstEntry)
{
    SetEntries({"1,1", "2,2", "3,3"});
    Start();
    PlayTick();
    PlayTick();
    Stop();
    EXPECT_FALSE(Playing());
    EXPECT_EQ(app::playIndex, 0);
    desktop->ClearLog();
    Start();
    PlayTick();
    EXPECT_EQ(desktop->Log(), (Log{Move(1, 1)}));
}

TEST_F(Player, EntriesAppendedDuringPlaybackArePlayedInTheSamePass)
{
    SetEntries({"1,1"});
    Start();
    form->ListBox1->Items().Add("2,2");
    PlayTick();
    PlayTick();
    EXPECT_EQ(desktop->Log(), (Log{Move(1, 1), Move(2, 2)}));
    EXPECT_FALSE(Playing());
}

struct NoEntry {
    const char* name;
    bool loop;
    bool refillAfterClear;  // one entry appended after "Smazat", behind the player's index
    bool playingAfter;
};

class PlayerWithoutEntry : public Player, public testing::WithParamInterface<NoEntry> {};

TEST_P(PlayerWithoutEntry, EndsThePassWithoutAFailure)
{
    const NoEntry& row = GetParam();
    SetEntries({"1,1", "2,2", "3,3"});
    form->CheckBox1->SetChecked(true);
    form->CheckBox2->SetChecked(row.loop);
    Start();
    PlayTick();
    PlayTick();
    form->Button5->Click();
    if (row.refillAfterClear)
        form->ListBox1->Items().Add("9,9");
    desktop->ClearLog();
    PlayTick();
    EXPECT_EQ(failures, std::vector<std::string>{});
    EXPECT_TRUE(desktop->Log().empty());
    EXPECT_EQ(app::playIndex, 0);
    EXPECT_EQ(Playing(), row.playingAfter);
    EXPECT_EQ(form->Visible(), !row.playingAfter);
    EXPECT_EQ(form->Button3->Enabled(), !row.playingAfter);
    EXPECT_EQ(form->Button4->Enabled(), row.playingAfter);
    if (row.playingAfter) {
        PlayTick();
        EXPECT_EQ(desktop->Log(), (Log{Move(9, 9)}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayerWithoutEntry,
                         testing::Values(NoEntry{"EmptiedNoLoop", false, false, false},
                                         NoEntry{"EmptiedLoopStillStops", true, false, false},
                                         NoEntry{"BehindNoLoop", false, true, false},
                                         NoEntry{"BehindLoopGoesOn", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Player, StartOnEmptyListStopsAtFirstTickEvenInLoop)
{
    form->CheckBox1->SetChecked(true);
    form->CheckBox2->SetChecked(true);
    Start();
    EXPECT_FALSE(form->Visible());
    PlayTick();
    EXPECT_FALSE(Playing());
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(failures, std::vector<std::string>{});
}

TEST_F(Player, RecordingDuringPlaybackSamplesThePlayerAndIsPlayedInTheSamePass)
{
    SetEntries({"1,1", "2,2"});
    Start();
    form->Button1->Click();
    PlayTick();
    RecordTick();  // samples where the player put the pointer
    PlayTick();
    PlayTick();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1,1", "2,2", "1,1"}));
    EXPECT_EQ(desktop->Log(), (Log{Move(1, 1), Move(2, 2), Move(1, 1)}));
    EXPECT_FALSE(Playing());
}

TEST_F(Player, PustToWhilePlayingKeepsTheIndex)
{
    SetEntries({"1,1", "2,2", "3,3"});
    Start();
    form->Button1->Click();
    PlayTick();
    form->Button2->Click();
    EXPECT_TRUE(form->Button3->Enabled()) << "stopping a recording enables \"Pusť to\" during playback";
    form->Button3->Click();
    EXPECT_TRUE(Playing());
    EXPECT_FALSE(form->Button3->Enabled());
    EXPECT_TRUE(form->Button4->Enabled());
    EXPECT_EQ(app::playIndex, 1);
}
