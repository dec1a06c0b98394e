// A control that answers its own notifications. The system sends WM_NOTIFY and WM_COMMAND to a
// control's parent; the parent's window procedure hands them back to the control's object, so
// each control's behaviour stays in its own class, whatever window holds it.
#pragma once

#include <windows.h>

namespace vcl::win32 {

class ReflectedControl {
public:
    virtual ~ReflectedControl() = default;

    virtual LRESULT OnNotify(const NMHDR& header);
    // code: the notification code of WM_COMMAND (BN_CLICKED, ...).
    virtual void OnCommand(UINT code);

    // Ties the control's window to this object until Detach (or the window's end).
    void Attach(HWND control);
    void Detach(HWND control);

    // For a parent's window procedure: hands WM_NOTIFY and WM_COMMAND from an attached control to
    // its object and says whether it did, with the answer in result.
    static bool Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
};

}  // namespace vcl::win32
