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
    // The client area of the 96-DPI design, and the size in pixels the window last fitted its
    // client to (the design scaled, or larger where the controls' text needs it). A client still of
    // that size has not been resized by the user, and follows the controls when they grow.
    TSize designedClient{};
    SIZE fittedClient{};
    // How far the client area is scrolled, in pixels, when the window is smaller than its controls.
    POINT scroll{};
    // The control that had the focus when the window was last deactivated.
    HWND focus = nullptr;
    // The control the default push button was last chosen for, and the form last scrolled to
    // (the focused one): both follow the focus when it moves, never on other messages.
    HWND followedFocus = nullptr;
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
    // The pixels the control's text needs in the form's font made for a DPI, when that is more
    // than its design scaled (a caption in a wider face, or at a DPI where text is wider than in
    // proportion): asked at the form's DPI, and at a DPI it is about to move to.
    std::function<SIZE(HFONT font, UINT dpi)> measure;
    // A label's size, once fitted to its text, is its text's alone, whatever its design said.
    bool sizedByText = false;
    // The designed (96-DPI) width of a button's glyph, none without one.
    int glyphWidth = 0;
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
// Puts the control where its designed bounds say, at the form's DPI, as large as its text needs.
void Place(TControl& control);
void Place(const TForm::Impl& form, const TControl::Impl& control);
// The control's size in pixels: its design scaled, or what its text needs where that is more; at
// the form's DPI, or at another one in the form's font made for it.
SIZE PlacedSize(const TForm::Impl& form, const TControl::Impl& control);
SIZE PlacedSize(const TControl::Impl& control, UINT dpi, HFONT font);
// What a button's or check box's caption needs, in pixels, as the control itself draws it, in the
// font at the DPI.
SIZE CaptionNeeds(const TControl::Impl& control, HFONT font, UINT dpi);
// The form's font at the DPI; null when the system cannot make it.
UniqueFont MakeFont(const TFont& font, UINT dpi);
// After the control's text or font changed: placed again, and the form's client fitted to it.
void Refit(TControl& control);
// The window's client as large as its design scaled, or as its controls reach where that is more,
// while the user has not resized it.
void FitClient(TForm::Impl& form);
// The window sized so that its client is the design's (96-DPI) scaled, or larger as FitClient.
void FitDesignedClient(TForm::Impl& form, TSize designed);
// The client area, in pixels, that the form's design and controls need: at its DPI, or at another
// one with its font made for it.
SIZE NeededClient(const TForm::Impl& form);
SIZE NeededClient(const TForm::Impl& form, UINT dpi, HFONT font);
// The outer size of a window of the form's frame around a client of that size.
RECT OuterFor(SIZE client, UINT dpi);
// Lists the control's part with its form's.
void Enlist(TForm& form, TControl::Impl& control);
HWND WindowOf(const TForm& form);
// Hands a message of a loop to the dialog manager of the form it is for (Tab, Enter, Space, access
// keys), or else translates and dispatches it.
void DispatchToForms(MSG& message);
// After anything that can move the focus: when it has moved to another control of the form, the
// form scrolls it into view, and the default ring goes with it: the push button that has the focus
// is the default one and the others are not, as the dialog manager keeps them, so that the ring
// shows what Enter clicks (DM_GETDEFID answers with the focused button). With the focus on the
// form itself (its focused control was disabled) no button wears it; with the focus in another
// window it is left as it was.
void FollowFocus(TForm::Impl& form);
// The same after a message that moved the focus, also to where it last was followed to (moved
// there meanwhile by a call that did not follow it).
void FocusMoved(TForm::Impl& form);
// Scrolls the form so that the focused control lies in its client area, as far as it fits.
void ScrollFocusIntoView(TForm::Impl& form);
// Gives the control the focus as the dialog manager does: an edit control's text selected.
void FocusControl(HWND control);
// Shows the program's icon on the form at the sizes of its DPI.
void SetIcons(TForm::Impl& form);
// Every control of the form where its designed bounds say, at the form's DPI.
void PlaceAll(TForm& form);
// Whether the control is aligned to the top of the form, spanning its client's width.
bool AlignedTop(const TForm::Impl& form, const TControl::Impl& control);
// Scroll bars while the client area is smaller than the controls cover, none otherwise.
void UpdateScrollBars(TForm::Impl& form);
// The area the controls cover from the client's corner, in pixels, unscrolled: at the form's DPI,
// or at another one with the form's font made for it.
SIZE ControlsExtent(const TForm::Impl& form);
SIZE ControlsExtent(const TForm::Impl& form, UINT dpi, HFONT font);
// A scroll bar's thumb moved by the amount, within its range, with the controls placed after it.
void ScrollBy(TForm::Impl& form, int bar, int amount);
// The form's answers to the scroll bars and the wheel.
void Scroll(TForm::Impl& form, int bar, WORD request);
void ScrollByWheel(TForm::Impl& form, UINT message, WPARAM wParam);
// The form of a window of the forms' class; null for any other window.
TForm* FormOf(HWND window);
// The window class of the forms, registered once; its window procedure.
const wchar_t* FormClassName();
// The style of a form's frame.
constexpr DWORD FormFrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
std::string TextOf(HWND window);
void SetTextOf(HWND window, const std::string& text);
// An icon of the system from a picture, with its transparency.
HICON IconOf(const TPicture& picture);

}  // namespace win32
}  // namespace vcl
