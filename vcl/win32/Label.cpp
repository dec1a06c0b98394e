#include "vcl/Label.h"

#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

namespace vcl {
namespace {

// A label is as large as its text in the form's font.
void FitToText(TControl& label, HWND window)
{
    const std::wstring text = win32::Widen(win32::TextOf(window));
    HDC dc = ::GetDC(window);
    HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    const UINT dpi = label.Owner().Platform().dpi;
    TRect& designed = label.Platform().designed;
    designed.width = ::MulDiv(size.cx, 96, static_cast<int>(dpi));
    designed.height = ::MulDiv(size.cy, 96, static_cast<int>(dpi));
    win32::Place(label);
    win32::UpdateScrollBars(label.Owner().Platform());
}

}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"STATIC", SS_LEFT | SS_NOPREFIX))
{
    // Text does not scale in proportion to the DPI: measured again in the new font.
    impl_->dpiChanged = [this] { FitToText(*this, impl_->window); };
}

std::string TLabel::Caption() const
{
    return win32::TextOf(impl_->window);
}

void TLabel::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window, caption);
    FitToText(*this, impl_->window);
}

}  // namespace vcl
