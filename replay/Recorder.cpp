// The recorder: every tick of "cas" appends the pointer's position, preceded by a click entry
// for each button newly pressed; "Zastav jdění" or K stops it.
#include "app/MainForm.h"
#include "input/Input.h"
#include "replay/CursorEntry.h"
#include "vcl/Exceptions.h"

namespace app {
namespace {

bool Pressed(int virtualKey)
{
    return input::GetAsyncKeyState(virtualKey) != 0;
}

// One button's step of the tick: a click entry when it is newly pressed; the held flag drops
// only when a second look finds the button up.
void RecordButton(vcl::TListBoxItems& items, int virtualKey, bool& held, const char* suffix)
{
    if (Pressed(virtualKey) && !held) {
        items.Add(replay::PositionText() + suffix);
        held = true;
    } else if (!Pressed(virtualKey)) {
        held = false;
    }
}

}  // namespace

void TForm1::casTimer(TObject*)
{
    vcl::TListBoxItems& items = ListBox1->Items();
    try {
        RecordButton(items, input::VK_LBUTTON, leftHeld, replay::LeftClickSuffix);
        RecordButton(items, input::VK_RBUTTON, rightHeld, replay::RightClickSuffix);
        items.Add(replay::PositionText());
    } catch (const vcl::EOutOfResources&) {
        // The list takes no more: stop as "Zastav jdění" would, so that the failure is reported
        // once rather than on every following tick.
        Button2Click(this);
        throw;
    }
    if (Pressed(input::VK_K))
        Button2Click(this);
}

void TForm1::Button1Click(TObject*)
{
    // Forget what was pressed before the recording: the click on "Jdi" itself, or a K typed
    // into another program since the last recording, must not become part of this one.
    input::GetAsyncKeyState(input::VK_LBUTTON);
    input::GetAsyncKeyState(input::VK_RBUTTON);
    input::GetAsyncKeyState(input::VK_K);
    cas->SetEnabled(true);
    input::SetListening(true);
    Button1->SetEnabled(false);
    Button2->SetEnabled(true);
    Button3->SetEnabled(false);
}

void TForm1::Button2Click(TObject*)
{
    cas->SetEnabled(false);
    input::SetListening(false);
    Button2->SetEnabled(false);
    Button1->SetEnabled(true);
    Button3->SetEnabled(true);
}

}  // namespace app
