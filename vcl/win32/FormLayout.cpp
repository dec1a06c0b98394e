// A form's size: its client the 96-DPI design scaled to the monitor, or larger where the controls'
// text in the real font needs it, at the start and on every change of DPI.
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/FormMessages.h"

#include <algorithm>
#include <utility>

namespace vcl::win32 {
namespace {

int ScaledTo(int designed, UINT dpi)
{
    return ::MulDiv(designed, static_cast<int>(dpi), 96);
}

// The client as it would be without the scroll bars it shows.
SIZE ClientWithoutBars(const TForm::Impl& form)
{
    HWND window = form.window.get();
    RECT client{};
    ::GetClientRect(window, &client);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    if (style & WS_VSCROLL)
        client.right += ::GetSystemMetricsForDpi(SM_CXVSCROLL, form.dpi);
    if (style & WS_HSCROLL)
        client.bottom += ::GetSystemMetricsForDpi(SM_CYHSCROLL, form.dpi);
    return {client.right, client.bottom};
}

// The user has not resized the window since it was last fitted (nor maximised or minimised it).
bool SizedAsFitted(const TForm::Impl& form)
{
    HWND window = form.window.get();
    const SIZE now = ClientWithoutBars(form);
    return form.designedClient.width > 0 && !::IsZoomed(window) && !::IsIconic(window) &&
           now.cx == form.fittedClient.cx && now.cy == form.fittedClient.cy;
}

void ResizeClient(TForm::Impl& form, SIZE client)
{
    HWND window = form.window.get();
    form.fittedClient = client;
    const RECT outer = OuterFor(client, form.dpi);
    ::SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // What the frame really took (a theme's or a window manager's), so that the user's resizing
    // is told from this one.
    form.fittedClient = ClientWithoutBars(form);
    UpdateScrollBars(form);
}

}  // namespace

RECT OuterFor(SIZE client, UINT dpi)
{
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&outer, FormFrameStyle, FALSE, 0, dpi);
    return outer;
}

SIZE NeededClient(const TForm::Impl& form)
{
    return NeededClient(form, form.dpi, form.font.get());
}

SIZE NeededClient(const TForm::Impl& form, UINT dpi, HFONT font)
{
    const SIZE extent = ControlsExtent(form, dpi, font);
    return {std::max<LONG>(ScaledTo(form.designedClient.width, dpi), extent.cx),
            std::max<LONG>(ScaledTo(form.designedClient.height, dpi), extent.cy)};
}

void FitClient(TForm::Impl& form)
{
    if (!SizedAsFitted(form))
        return;
    const SIZE needed = NeededClient(form);
    if (needed.cx != form.fittedClient.cx || needed.cy != form.fittedClient.cy)
        ResizeClient(form, needed);
}

void FitDesignedClient(TForm::Impl& form, TSize designed)
{
    form.designedClient = designed;
    ResizeClient(form, NeededClient(form));
}

void Refit(TControl& control)
{
    Place(control);
    FitClient(control.Owner().Platform());
    UpdateScrollBars(control.Owner().Platform());
}

void PlaceAll(TForm& form)
{
    for (const TControl::Impl* control : form.Platform().controls)
        Place(form.Platform(), *control);
    UpdateScrollBars(form.Platform());
}

bool AlignedTop(const TForm::Impl& form, const TControl::Impl& control)
{
    return std::any_of(form.alignedTop.begin(), form.alignedTop.end(),
                       [&control](TControl* top) { return &top->Platform() == &control; });
}

void OnDpiChanged(TForm& form, UINT dpi, const RECT& suggested)
{
    // Onto a monitor of another DPI: the design scaled to it, scrolled as far into it as before.
    TForm::Impl& impl = form.Platform();
    HWND window = impl.window.get();
    const bool fitted = SizedAsFitted(impl);
    const UINT before = impl.dpi;
    impl.dpi = dpi;
    const POINT scrolled{::MulDiv(impl.scroll.x, static_cast<int>(dpi), static_cast<int>(before)),
                         ::MulDiv(impl.scroll.y, static_cast<int>(dpi), static_cast<int>(before))};
    form.SetFont(form.Font());
    SetIcons(impl);
    // What a control measures or draws at its own size (labels, the help glyph).
    for (const TControl::Impl* control : impl.controls) {
        if (control->dpiChanged)
            control->dpiChanged();
    }
    ::SetWindowPos(window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                   suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A window at its fitted size fits again, to the text as it measures in the new font.
    if (fitted)
        ResizeClient(impl, NeededClient(impl));
    PlaceAll(form);
    // Scrolled in proportion once the bars have the new DPI's range: set before, a position past
    // the old range would be cut to it.
    for (const auto& [bar, position] : {std::pair{SB_HORZ, scrolled.x}, std::pair{SB_VERT, scrolled.y}}) {
        SCROLLINFO info{sizeof info, SIF_POS};
        info.nPos = position;
        ::SetScrollInfo(window, bar, &info, TRUE);
    }
    UpdateScrollBars(impl);
}

bool ScaledSizeFor(const TForm& form, UINT dpi, SIZE& size)
{
    // The system would scale the whole outer size, frame included; the client is what is kept:
    // fitted to the design and the text at the new DPI, or, resized by the user, in proportion.
    const TForm::Impl& impl = form.Platform();
    SIZE client = ClientWithoutBars(impl);
    // Measured in the font it will have there, as it will be once there: the system places the
    // window at the size answered, and it keeps it.
    if (SizedAsFitted(impl)) {
        const UniqueFont there = MakeFont(form.Font(), dpi);
        client = NeededClient(impl, dpi, there ? there.get() : impl.font.get());
    } else {
        client = {::MulDiv(client.cx, static_cast<int>(dpi), static_cast<int>(impl.dpi)),
                  ::MulDiv(client.cy, static_cast<int>(dpi), static_cast<int>(impl.dpi))};
    }
    const RECT outer = OuterFor(client, dpi);
    size = {outer.right - outer.left, outer.bottom - outer.top};
    return true;
}

void OnSize(TForm& form, int clientWidth)
{
    // Controls aligned to the top span the client's width.
    for (TControl* control : form.Platform().alignedTop) {
        TRect designed = control->BoundsRect();
        designed.width = ::MulDiv(clientWidth, 96, static_cast<int>(form.Platform().dpi));
        control->SetBounds(designed.left, designed.top, designed.width, designed.height);
    }
    UpdateScrollBars(form.Platform());
}

void SetIcons(TForm::Impl& form)
{
    // The program's MAINICON at the sizes the system asks for at the window's DPI: the large one
    // for Alt+Tab and the taskbar, the small one for the caption. A module without it (a test)
    // gets the application's picture.
    const int dpi = static_cast<int>(form.dpi);
    const auto load = [dpi](int metric) {
        const int size = ::GetSystemMetricsForDpi(metric, dpi);
        return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0));
    };
    UniqueIcon big(load(SM_CXICON));
    UniqueIcon small(load(SM_CXSMICON));
    if (!big || !small)
        return;
    HWND window = form.window.get();
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    form.bigIcon = std::move(big);
    form.smallIcon = std::move(small);
}

}  // namespace vcl::win32
