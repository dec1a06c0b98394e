// The player: every tick of "promitac" plays one entry of the list, from the first, moving the
// pointer to the entry's position and, for a click entry, pressing and releasing its button
// there once. After the last entry it starts again ("Pouštět dokola") or stops.
#include "app/MainForm.h"
#include "input/Input.h"
#include "replay/CursorEntry.h"

namespace app {
namespace {

void ReplayClick(replay::EntryButton button, int32_t x, int32_t y)
{
    if (button == replay::EntryButton::None)
        return;
    bool right = button == replay::EntryButton::Right;
    input::mouse_event(right ? input::MOUSEEVENTF_RIGHTDOWN : input::MOUSEEVENTF_LEFTDOWN, x, y, 0, 0);
    input::mouse_event(right ? input::MOUSEEVENTF_RIGHTUP : input::MOUSEEVENTF_LEFTUP, x, y, 0, 0);
}

}  // namespace

void TForm1::promitacTimer(TObject*)
{
    vcl::TListBoxItems& items = ListBox1->Items();
    if (playIndex < items.Count()) {
        std::string entry = items.Strings(playIndex);
        // A click entry gives its position too, and its press is replayed here, once, after the move.
        int32_t y = replay::EntryCoordinate('y', entry);
        int32_t x = replay::EntryCoordinate('x', entry);
        input::SetCursorPos(x, y);
        ReplayClick(replay::ClickButton(entry), x, y);
        ++playIndex;
    } else {
        // The list was emptied under the player ("Smazat"): the pass is over.
        playIndex = items.Count();
    }
    if (playIndex < items.Count())
        return;
    if (CheckBox2->Checked() && items.Count() > 0) {
        playIndex = 0;
        return;
    }
    promitac->SetEnabled(false);
    playIndex = 0;
    Show();
    Button3->SetEnabled(true);
    Button4->SetEnabled(false);
}

void TForm1::Button3Click(TObject*)
{
    promitac->SetEnabled(true);
    Button3->SetEnabled(false);
    Button4->SetEnabled(true);
    if (CheckBox1->Checked())
        Hide();
}

void TForm1::Button4Click(TObject*)
{
    promitac->SetEnabled(false);
    playIndex = 0;
    Button4->SetEnabled(false);
    Button3->SetEnabled(true);
}

}  // namespace app
