// The handlers a form's window procedure hands its messages to, one a message, grouped in files by
// what they are about: focus and the default button (FormFocus.cpp), scrolling (FormScroll.cpp),
// size and DPI (FormLayout.cpp). Shared by the files of this folder only.
#pragma once

#include "vcl/Form.h"

#include <windows.h>

namespace vcl::win32 {

// WM_NEXTDLGCTL: the control given, or the next or previous in tab order, takes the focus.
void OnNextDialogControl(TForm& form, WPARAM wParam, LPARAM lParam);
// DM_GETDEFID: the push button that has the focus, if one has.
LRESULT DefaultButtonId(HWND window);
// WM_ACTIVATE: the focus remembered when the window is left, given back when it is activated.
void OnActivate(TForm& form, WPARAM wParam);
// WM_DPICHANGED: the window's fonts, pictures and places at the new DPI, where the system suggests.
void OnDpiChanged(TForm& form, UINT dpi, const RECT& suggested);
// WM_GETDPISCALEDSIZE: the outer size the window will have at the new DPI; true when answered.
bool ScaledSizeFor(const TForm& form, UINT dpi, SIZE& size);
// WM_SIZE: the controls aligned to the top span the new width; the scroll bars follow.
void OnSize(TForm& form, int clientWidth);

}  // namespace vcl::win32
