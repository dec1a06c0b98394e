// A form smaller than the area its controls cover scrolls: the scroll bars, the wheel, and the
// focus brought into view when it moves.
#include "vcl/win32/FormImpl.h"

#include <algorithm>

namespace vcl::win32 {
namespace {

// Where a scroll bar's thumb goes for a scroll request; lines are 8 designed pixels.
int ScrolledTo(HWND window, int bar, WORD request, int dpi)
{
    SCROLLINFO info{sizeof info, SIF_ALL};
    ::GetScrollInfo(window, bar, &info);
    const int line = ::MulDiv(8, dpi, 96);
    switch (request) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - static_cast<int>(info.nPage);
    case SB_PAGEDOWN: return info.nPos + static_cast<int>(info.nPage);
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return info.nTrackPos;
    default: return info.nPos;
    }
}

// How far to scroll along one axis so that [low, high) lies in [0, size): past the far edge, its
// far side to it; before the near edge, or larger than the client, its near side to it.
int ScrollNeeded(LONG low, LONG high, LONG size)
{
    if (low < 0 || high - low > size)
        return low;
    return high > size ? high - size : 0;
}

}  // namespace

void ScrollBy(TForm::Impl& form, int bar, int amount)
{
    if (amount == 0)
        return;
    SCROLLINFO info{sizeof info, SIF_POS};
    ::GetScrollInfo(form.window.get(), bar, &info);
    info.nPos += amount;
    ::SetScrollInfo(form.window.get(), bar, &info, TRUE);
    UpdateScrollBars(form);
}

void Scroll(TForm::Impl& form, int bar, WORD request)
{
    SCROLLINFO info{sizeof info, SIF_POS};
    info.nPos = ScrolledTo(form.window.get(), bar, request, static_cast<int>(form.dpi));
    ::SetScrollInfo(form.window.get(), bar, &info, TRUE);
    UpdateScrollBars(form);
}

void ScrollByWheel(TForm::Impl& form, UINT message, WPARAM wParam)
{
    // The wheel's lines, as the user has set them, of 8 designed pixels; a tilt or Shift with the
    // wheel scrolls sideways. A tilt to the right and a turn away from the user give a positive
    // delta: right and up.
    const bool sideways = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
    const int bar = sideways ? SB_HORZ : SB_VERT;
    UINT lines = 3;
    ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    SCROLLINFO info{sizeof info, SIF_PAGE};
    ::GetScrollInfo(form.window.get(), bar, &info);
    const int step = lines == WHEEL_PAGESCROLL ? static_cast<int>(info.nPage)
                                               : static_cast<int>(lines) * ::MulDiv(8, static_cast<int>(form.dpi), 96);
    const int amount = ::MulDiv(GET_WHEEL_DELTA_WPARAM(wParam), step, WHEEL_DELTA);
    ScrollBy(form, bar, message == WM_MOUSEHWHEEL ? amount : -amount);
}

void ScrollFocusIntoView(TForm::Impl& form)
{
    // A keyboard user sees what Tab, an arrow key or an access key has moved to.
    HWND window = form.window.get();
    HWND control = ::GetFocus();
    if (!control || !::IsChild(window, control))
        return;
    // The form's own child that holds it (an edit control inside another control).
    while (::GetParent(control) != window)
        control = ::GetParent(control);
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    RECT client{};
    ::GetClientRect(window, &client);
    ScrollBy(form, SB_HORZ, ScrollNeeded(rect.left, rect.right, client.right));
    ScrollBy(form, SB_VERT, ScrollNeeded(rect.top, rect.bottom, client.bottom));
}

SIZE ControlsExtent(const TForm::Impl& form)
{
    return ControlsExtent(form, form.dpi, form.font.get());
}

SIZE ControlsExtent(const TForm::Impl& form, UINT dpi, HFONT font)
{
    // Controls aligned to the top follow the client's width: only their height counts.
    const auto scaled = [dpi](int designed) { return ::MulDiv(designed, static_cast<int>(dpi), 96); };
    SIZE extent{};
    for (const TControl::Impl* control : form.controls) {
        const SIZE size = PlacedSize(*control, dpi, font);
        if (!AlignedTop(form, *control))
            extent.cx = std::max(extent.cx, scaled(control->designed.left) + size.cx);
        extent.cy = std::max(extent.cy, scaled(control->designed.top) + size.cy);
    }
    return extent;
}

void UpdateScrollBars(TForm::Impl& form)
{
    HWND window = form.window.get();
    const SIZE extent = ControlsExtent(form);
    const UINT dpi = form.dpi;
    // The client as it is without scroll bars; a bar that comes narrows it for the other one.
    RECT client{};
    ::GetClientRect(window, &client);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const int barWidth = ::GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    const int barHeight = ::GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool horizontal = extent.cx > width;
    const bool vertical = extent.cy > (horizontal ? height - barHeight : height);
    horizontal = extent.cx > (vertical ? width - barWidth : width);
    // The system hides a bar whose page holds its whole range.
    const auto set = [window](int bar, int range, int page) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE};
        info.nMax = range - 1;
        info.nPage = static_cast<UINT>(std::max(0, page));
        ::SetScrollInfo(window, bar, &info, TRUE);
    };
    set(SB_HORZ, extent.cx, vertical ? width - barWidth : width);
    set(SB_VERT, extent.cy, horizontal ? height - barHeight : height);
    POINT scroll{};
    SCROLLINFO position{sizeof position, SIF_POS};
    if (::GetScrollInfo(window, SB_HORZ, &position))
        scroll.x = position.nPos;
    if (::GetScrollInfo(window, SB_VERT, &position))
        scroll.y = position.nPos;
    if (scroll.x == form.scroll.x && scroll.y == form.scroll.y)
        return;
    form.scroll = scroll;
    for (const TControl::Impl* control : form.controls)
        Place(form, *control);
}

}  // namespace vcl::win32
