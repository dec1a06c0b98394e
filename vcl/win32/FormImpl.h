// What a form and a control are made of on Windows: windows of the system, owned by the layer's
// objects. Shared by the files of this folder only.
#pragma once

#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/win32/ReflectedControl.h"
#include "vcl/win32/TextListView.h"
#include "vcl/win32/WindowHandle.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

struct TForm::Impl {
    TForm* form = nullptr;
    // The font and the program's icon at this DPI's sizes: declared before the window, so that the
    // window, destroyed first, never shows them after their end.
    win32::UniqueFont font;
    win32::UniqueIcon bigIcon;
    win32::UniqueIcon smallIcon;
    win32::UniqueWindow window;
    std::string name;
    TFont described;
    // Pixels per inch of the window's monitor; the design is for 96.
    UINT dpi = 96;
    bool shownBefore = false;
    // How far the client area is scrolled, in pixels, when the window is smaller than its controls.
    POINT scroll{};
    // The control that had the focus when the window was last deactivated.
    HWND focus = nullptr;
    // The control the default push button was last chosen for (the focused one).
    HWND markedFocus = nullptr;
    int nextControlId = 100;
    std::vector<TControl*> alignedTop;
    // Every control's part on the form, for placing them all again at another DPI.
    std::vector<TControl::Impl*> controls;
};

struct TControl::Impl : win32::ReflectedControl {
    // A button's pictures; the button's window, destroyed first, shows them until its end.
    win32::UniqueImageList images;
    HWND window = nullptr;
    // Set for every control but the list, whose window its TextListView owns.
    win32::UniqueWindow owned;
    std::unique_ptr<win32::TextListView> list;
    TRect designed;
    std::string name;
    // BN_CLICKED and the like, for the control's class to handle.
    std::function<void(UINT code)> command;
    // After the form has moved to a monitor of another DPI, with its new font: for a control that
    // measures its text or draws a picture at its own size.
    std::function<void()> dpiChanged;
    // The form's part, which lists this control while it exists.
    TForm::Impl* form = nullptr;

    void OnCommand(UINT code) override
    {
        if (command)
            command(code);
    }
    ~Impl() override
    {
        if (owned)
            Detach(window);
        if (form)
            form->controls.erase(std::remove(form->controls.begin(), form->controls.end(), this), form->controls.end());
    }
};

namespace win32 {

// A length of the 96-DPI design at the form's DPI.
inline int Scaled(const TForm& form, int designed)
{
    return ::MulDiv(designed, static_cast<int>(form.Platform().dpi), 96);
}
// A control's implementation with a window of the given class and style, on the form.
std::unique_ptr<TControl::Impl> MakeControl(TForm& owner, const wchar_t* className, DWORD style, DWORD exStyle = 0);
// Puts the control where its designed bounds say, at the form's DPI.
void Place(TControl& control);
void Place(const TForm::Impl& form, const TControl::Impl& control);
// Lists the control's part with its form's.
void Enlist(TForm& form, TControl::Impl& control);
HWND WindowOf(const TForm& form);
// Hands a message of a loop to the dialog manager of the form it is for (Tab, Enter, Space, access
// keys), or else translates and dispatches it.
void DispatchToForms(MSG& message);
// The push button that has the focus is the default one, drawn with the default ring, and the
// others are not, as the dialog manager keeps them: the ring shows what Enter clicks (DM_GETDEFID
// answers with the focused button). With the focus on the form itself (its focused control was
// disabled) no button wears it; with the focus in another window it is left as it was.
void MarkDefaultButton(TForm::Impl& form);
// Shows the program's icon on the form at the sizes of its DPI.
void SetIcons(TForm::Impl& form);
// Every control of the form where its designed bounds say, at the form's DPI.
void PlaceAll(TForm& form);
// Whether the control is aligned to the top of the form, spanning its client's width.
bool AlignedTop(const TForm::Impl& form, const TControl::Impl& control);
// Scroll bars while the client area is smaller than the controls cover, none otherwise.
void UpdateScrollBars(TForm::Impl& form);
std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);
// An icon of the system from a picture, with its transparency.
HICON IconOf(const TPicture& picture);

}  // namespace win32
}  // namespace vcl
