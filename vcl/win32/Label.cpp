#include "vcl/Label.h"

#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

namespace vcl {
namespace {

// The label's text in the font at the DPI, as large as it is placed there: rounded up into the
// 96-DPI design, so that the design placed at that DPI gives back at least the measured pixels
// (rounded to the nearest, it can come back a pixel short and cut the text).
SIZE TextSizeAt(HWND window, HFONT font, UINT dpi)
{
    const std::wstring text = win32::Widen(win32::TextOf(window));
    HDC dc = ::GetDC(window);
    HGDIOBJ previous = ::SelectObject(dc, font);
    SIZE size{};
    ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    ::SelectObject(dc, previous);
    ::ReleaseDC(window, dc);
    const auto throughDesign = [dpi](LONG pixels) {
        const int designed = static_cast<int>((static_cast<long long>(pixels) * 96 + dpi - 1) / dpi);
        return static_cast<LONG>(::MulDiv(designed, static_cast<int>(dpi), 96));
    };
    return {throughDesign(size.cx), throughDesign(size.cy)};
}

// A label is as large as its text in the form's font; its design says so in 96-DPI units.
void FitToText(TControl& label)
{
    TControl::Impl& impl = label.Platform();
    const TForm::Impl& form = label.Owner().Platform();
    const SIZE size = TextSizeAt(impl.window, form.font.get(), form.dpi);
    const auto designedUp = [dpi = form.dpi](LONG pixels) {
        return static_cast<int>((static_cast<long long>(pixels) * 96 + dpi - 1) / dpi);
    };
    impl.designed.width = designedUp(size.cx);
    impl.designed.height = designedUp(size.cy);
    impl.sizedByText = true;
    win32::Refit(label);
}

}  // namespace

TLabel::TLabel(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"STATIC", SS_LEFT | SS_NOPREFIX))
{
    // Text does not scale in proportion to the DPI: measured again in the new font, also when the
    // form asks what it will need at a DPI it is about to move to.
    impl_->measure = [window = impl_->window](HFONT font, UINT dpi) { return TextSizeAt(window, font, dpi); };
    impl_->dpiChanged = [this] { FitToText(*this); };
}

std::string TLabel::Caption() const
{
    return win32::TextOf(impl_->window);
}

void TLabel::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window, caption);
    FitToText(*this);
}

}  // namespace vcl
