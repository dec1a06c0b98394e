#include "MainWindowFixture.h"

#include <chrono>
#include <thread>

#include <functional>

using input::VK_K;
using input::VK_LBUTTON;
using input::VK_RBUTTON;
using Strings = std::vector<std::string>;

class Recorder : public MainWindowFixture {
protected:
    void Start() { form->Button1->Click(); }
};

TEST_F(Recorder, EveryTickAppendsThePosition)
{
    Start();
    desktop->PlaceCursor(10, 20);
    RecordTick();
    desktop->PlaceCursor(-5, 30);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"10,20", "-5,30"}));
}

TEST_F(Recorder, HeldButtonGivesOneClickEntryUntilReleased)
{
    Start();
    desktop->PlaceCursor(1, 2);
    desktop->Press(VK_LBUTTON);
    RecordTick();
    RecordTick();
    desktop->Release(VK_LBUTTON);
    RecordTick();
    desktop->Press(VK_LBUTTON);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"1,2lklik", "1,2", "1,2", "1,2", "1,2lklik", "1,2"}));
    EXPECT_TRUE(app::leftHeld);
}

TEST_F(Recorder, PressAndReleaseBetweenTwoTicksIsStillAClick)
{
    Start();
    desktop->PlaceCursor(7, 8);
    desktop->Tap(VK_RBUTTON);
    RecordTick();
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"7,8rklik", "7,8", "7,8"}));
    EXPECT_FALSE(app::rightHeld) << "released: the second look drops the flag";
}

TEST_F(Recorder, BothButtonsInOneTickGiveLeftRightThenPosition)
{
    Start();
    desktop->PlaceCursor(3, 4);
    desktop->Press(VK_RBUTTON);
    desktop->Press(VK_LBUTTON);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"3,4lklik", "3,4rklik", "3,4"}));
}

TEST_F(Recorder, HeldFlagsCarryOverToTheNextRecording)
{
    Start();
    desktop->Press(VK_LBUTTON);
    RecordTick();
    form->Button2->Click();
    Start();  // the button is still down: no new click entry
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"0,0lklik", "0,0", "0,0"}));
}

TEST_F(Recorder, KStopsAfterAppendingThatTicksEntries)
{
    Start();
    desktop->PlaceCursor(5, 5);
    desktop->Tap(VK_LBUTTON);
    desktop->Tap(VK_K);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"5,5lklik", "5,5"}));
    EXPECT_FALSE(form->cas->Enabled());
    EXPECT_TRUE(form->Button1->Enabled());
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
}

TEST_F(Recorder, KWhileIdleNeitherRecordsNorStopsTheNextRecording)
{
    desktop->Tap(VK_K);
    EXPECT_FALSE(form->cas->Enabled());
    EXPECT_TRUE(Entries().empty());
    Start();
    RecordTick();
    EXPECT_TRUE(form->cas->Enabled()) << "a K typed before the recording must not stop it";
    desktop->Tap(VK_K);
    RecordTick();
    EXPECT_FALSE(form->cas->Enabled()) << "a K typed during the recording stops it";
}

TEST_F(Recorder, ClickOnJdiIsNotTheFirstEntry)
{
    desktop->PlaceCursor(150, 20);
    desktop->Tap(VK_LBUTTON);  // the click that pressed "Jdi"
    Start();
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"150,20"}));
}

TEST_F(Recorder, SecondRecordingContinuesTheListAndSmazatEmptiesItUnderway)
{
    Start();
    RecordTick();
    form->Button2->Click();
    Start();
    desktop->PlaceCursor(9, 9);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"0,0", "9,9"}));
    form->Button5->Click();
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"9,9"}));
    EXPECT_TRUE(form->cas->Enabled());
    EXPECT_TRUE(form->Button2->Enabled());
}

TEST_F(Recorder, RefusedEntryStopsRecordingAndIsReportedOnce)
{
    form->ListBox1->Items().SetCapacity(3);
    desktop->PlaceCursor(1, 1);
    Start();
    // Real ticks: the timer would go on failing if the refusal did not stop it.
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [start] { return std::chrono::steady_clock::now() - start; };
    auto runEvents = [] {
        vcl::Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    };
    while (failures.empty() && elapsed() < std::chrono::seconds(5))
        runEvents();
    while (elapsed() < std::chrono::milliseconds(200))
        runEvents();
    EXPECT_EQ(Entries(), (Strings{"1,1", "1,1", "1,1"}));
    EXPECT_EQ(failures, std::vector<std::string>{"mivoro-toy: Unable to insert a line."});
    EXPECT_FALSE(form->cas->Enabled());
    EXPECT_TRUE(form->Button1->Enabled());
    EXPECT_FALSE(form->Button2->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
}

TEST_F(Recorder, RefusedClickEntrySkipsTheRestOfTheTick)
{
    form->ListBox1->Items().SetCapacity(1);
    Start();
    desktop->Tap(VK_LBUTTON);
    desktop->Tap(VK_RBUTTON);
    RecordTick();
    EXPECT_EQ(Entries(), (Strings{"0,0lklik"}));
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_FALSE(form->cas->Enabled());
}

// The desktop hears other windows' keys and buttons only while a recording runs, however it ends.
TEST_F(Recorder, ListensToOtherWindowsOnlyWhileRecording)
{
    struct Ending {
        const char* name;
        std::function<void()> stop;
    };
    const Ending endings[] = {
        {"Zastav jdění", [this] { form->Button2->Click(); }},
        {"K",
         [this] {
             desktop->Tap(VK_K);
             RecordTick();
         }},
        {"a refused entry",
         [this] {
             form->ListBox1->Items().SetCapacity(form->ListBox1->Items().Count());
             RecordTick();
         }},
    };
    EXPECT_FALSE(desktop->Listening()) << "before any recording";
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        Start();
        RecordTick();
        EXPECT_TRUE(desktop->Listening());
        ending.stop();
        ASSERT_FALSE(form->cas->Enabled()) << "the recording ended";
        EXPECT_FALSE(desktop->Listening());
    }
}
