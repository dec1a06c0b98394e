#include "vcl/win32/ReflectedControl.h"

namespace vcl::win32 {
namespace {

constexpr wchar_t Property[] = L"Mivoro.ReflectedControl";

ReflectedControl* ControlOf(HWND window)
{
    return window ? static_cast<ReflectedControl*>(::GetPropW(window, Property)) : nullptr;
}

}  // namespace

LRESULT ReflectedControl::OnNotify(const NMHDR&)
{
    return 0;
}

void ReflectedControl::OnCommand(UINT) {}

void ReflectedControl::Attach(HWND control)
{
    ::SetPropW(control, Property, this);
}

void ReflectedControl::Detach(HWND control)
{
    ::RemovePropW(control, Property);
}

bool ReflectedControl::Reflect(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (ReflectedControl* control = ControlOf(header->hwndFrom)) {
            result = control->OnNotify(*header);
            return true;
        }
    } else if (message == WM_COMMAND && lParam != 0) {
        if (ReflectedControl* control = ControlOf(reinterpret_cast<HWND>(lParam))) {
            control->OnCommand(HIWORD(wParam));
            result = 0;
            return true;
        }
    }
    return false;
}

}  // namespace vcl::win32
