// A locked screen (on Windows also a UAC prompt, Ctrl+Alt+Del, a disconnected remote session):
// the pointer can be neither read nor moved. A recording across it holds the last position seen,
// not (0, 0); playback goes on at its pace, its moves refused, without a failure box.
#include "MainWindowFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LockedScreen : public MainWindowFixture {};

TEST_F(LockedScreen, ARecordingHoldsTheLastPositionSeenWhileThePointerCannotBeRead)
{
    form->Button1->Click();
    desktop->PlaceCursor(640, -12);
    RecordTick();
    desktop->SetLocked(true);
    desktop->PlaceCursor(5, 5);
    RecordTick();
    RecordTick();
    desktop->SetLocked(false);
    RecordTick();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"640,-12", "640,-12", "640,-12", "5,5"}));
    EXPECT_TRUE(failures.empty());
}

TEST_F(LockedScreen, BeforeTheFirstReadingARecordingStartsAtTheOrigin)
{
    desktop->SetLocked(true);
    form->Button1->Click();
    RecordTick();
    EXPECT_EQ(Entries(), std::vector<std::string>{"0,0"});
}

TEST_F(LockedScreen, PlaybackGoesOnAtItsPaceWithItsMovesRefused)
{
    SetEntries({"1,1", "2,2", "3,3lklik", "3,3", "4,4"});
    form->Button3->Click();
    PlayTick();
    desktop->SetLocked(true);
    PlayTick();
    PlayTick();
    PlayTick();
    desktop->SetLocked(false);
    EXPECT_EQ(app::playIndex, 4);
    PlayTick();
    EXPECT_EQ(desktop->Cursor().x, 4);
    EXPECT_EQ(desktop->Cursor().y, 4);
    // The pass ended by itself, as after any pass.
    EXPECT_FALSE(form->promitac->Enabled());
    EXPECT_TRUE(form->Button3->Enabled());
    EXPECT_TRUE(failures.empty());
}

}  // namespace
