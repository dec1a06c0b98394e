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
    // Rounded up into the 96-DPI design, so that placing it at this DPI gives back at least the
    // measured pixels: rounded to the nearest, it can come back a pixel short and cut the text.
    const auto designedUp = [dpi](LONG pixels) {
        return static_cast<int>((static_cast<long long>(pixels) * 96 + dpi - 1) / dpi);
    };
    designed.width = designedUp(size.cx);
    designed.height = designedUp(size.cy);
    win32::Refit(label);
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
