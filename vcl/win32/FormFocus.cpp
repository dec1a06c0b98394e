// Where a form's keyboard focus goes, and the default ring that shows what Enter clicks.
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/FormMessages.h"

namespace vcl::win32 {
namespace {

bool IsPushButton(HWND control)
{
    return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

void MarkDefaultButton(const TForm::Impl& form, HWND focus)
{
    for (const TControl::Impl* control : form.controls) {
        const LRESULT code = ::SendMessageW(control->window, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        const bool marked = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (marked != (control->window == focus))
            ::SendMessageW(control->window, BM_SETSTYLE, marked ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
    }
}

}  // namespace

void FollowFocus(TForm::Impl& form)
{
    HWND window = form.window.get();
    HWND focus = ::GetFocus();
    if (!focus || (focus != window && !::IsChild(window, focus)) || focus == form.followedFocus)
        return;
    form.followedFocus = focus;
    MarkDefaultButton(form, focus);
    ScrollFocusIntoView(form);
}

void FocusMoved(TForm::Impl& form)
{
    form.followedFocus = nullptr;
    FollowFocus(form);
}

void FocusControl(HWND control)
{
    if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    ::SetFocus(control);
}

void OnNextDialogControl(TForm& form, WPARAM wParam, LPARAM lParam)
{
    // Asked by the dialog manager (arrow keys) and by a multi-line edit control (Tab, which it takes
    // from the dialog manager).
    HWND window = WindowOf(form);
    HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                               : ::GetNextDlgTabItem(window, ::GetFocus(), wParam != 0);
    if (next && ::IsChild(window, next))
        FocusControl(next);
    FollowFocus(form.Platform());
}

LRESULT DefaultButtonId(HWND window)
{
    // No button is the default one: Enter clicks the push button that has the focus, however it
    // came there (the dialog manager makes a button the default only when Tab reaches it).
    HWND focus = ::GetFocus();
    if (focus && ::IsChild(window, focus) && IsPushButton(focus))
        return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
    return 0;
}

void OnActivate(TForm& form, WPARAM wParam)
{
    // The focus comes back to the control that had it when the window was last left, and at first
    // to the first control in tab order.
    HWND window = WindowOf(form);
    HWND& remembered = form.Platform().focus;
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus))
            remembered = focus;
        return;
    }
    if (!remembered || !::IsChild(window, remembered) || !::IsWindowEnabled(remembered))
        remembered = ::GetNextDlgTabItem(window, nullptr, FALSE);
    if (remembered)
        ::SetFocus(remembered);
    FollowFocus(form.Platform());
}

}  // namespace vcl::win32
