#include "vcl/Button.h"

#include "vcl/Application.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {
namespace {

// The picture at size × size pixels, each pixel the mean of a 4 × 4 grid of samples over its
// area, in premultiplied alpha, as the image list draws it.
std::vector<std::uint32_t> Premultiplied(const TPicture& picture, int size)
{
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size) * size);
    constexpr int Grid = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            std::uint32_t sum[4] = {};
            for (int sy = 0; sy < Grid; ++sy) {
                for (int sx = 0; sx < Grid; ++sx) {
                    const int px = ((x * Grid + sx) * picture.width + picture.width / 2) / (size * Grid);
                    const int py = ((y * Grid + sy) * picture.height + picture.height / 2) / (size * Grid);
                    const std::uint32_t argb = picture.argb[static_cast<size_t>(py) * picture.width + px];
                    const std::uint32_t alpha = argb >> 24;
                    sum[0] += alpha;
                    for (int channel = 1; channel < 4; ++channel)
                        sum[channel] += ((argb >> (24 - 8 * channel)) & 0xFF) * alpha / 255;
                }
            }
            constexpr std::uint32_t Samples = Grid * Grid;
            pixels[static_cast<size_t>(y) * size + x] = (sum[0] / Samples << 24) | (sum[1] / Samples << 16) |
                                                        (sum[2] / Samples << 8) | (sum[3] / Samples);
        }
    }
    return pixels;
}

HBITMAP BitmapOf(const TPicture& picture, int size)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    const std::vector<std::uint32_t> pixels = Premultiplied(picture, size);
    std::copy(pixels.begin(), pixels.end(), static_cast<std::uint32_t*>(bits));
    return bitmap;
}

// The glyph at the size its 96-DPI design has at the form's DPI, left of the caption with the
// designed 4 pixels between them, scaled as well.
void ShowGlyph(TControl::Impl& button, const TPicture& glyph, const TPicture& disabled)
{
    const int dpi = button.form ? static_cast<int>(button.form->dpi) : 96;
    const int size = ::MulDiv(glyph.width, dpi, 96);
    // One image for each state of the button (normal, hot, pressed, disabled, default, stylus
    // hot), the disabled look for the disabled one.
    win32::UniqueImageList list(ImageList_Create(size, size, ILC_COLOR32, 6, 0));
    for (int state = 1; state <= 6; ++state) {
        HBITMAP bitmap = BitmapOf(state == PBS_DISABLED ? disabled : glyph, size);
        ImageList_Add(list.get(), bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    BUTTON_IMAGELIST images{list.get(), {0, 0, ::MulDiv(4, dpi, 96), 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    Button_SetImageList(button.window, &images);
    // The button has the new pictures before the old ones go.
    button.images = std::move(list);
    button.glyphWidth = glyph.width;
}

}  // namespace

namespace win32 {

SIZE CaptionNeeds(const TControl::Impl& control, HFONT font, UINT dpi)
{
    // The caption in the control's font, and around it what the button draws: a push button's
    // edges and focus ring with a margin, 5 designed pixels each side, and its glyph with the gap
    // after it; a check box's box and the gap after it, 6.
    const std::wstring text = Widen(TextOf(control.window));
    if (text.empty())
        return {};
    const auto scaled = [dpi](int designed) { return ::MulDiv(designed, static_cast<int>(dpi), 96); };
    HDC dc = ::GetDC(control.window);
    HGDIOBJ previous = ::SelectObject(dc, font);
    RECT rect{};
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, DT_CALCRECT | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control.window, dc);
    LONG width = rect.right - rect.left;
    const LONG_PTR type = ::GetWindowLongPtrW(control.window, GWL_STYLE) & BS_TYPEMASK;
    if (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX)
        return {::GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + scaled(6) + width, 0};
    // The glyph as ShowGlyph draws it at that DPI, with the gap after it.
    if (control.glyphWidth > 0)
        width += scaled(control.glyphWidth) + scaled(4);
    return {width + 2 * scaled(5), 0};
}

}  // namespace win32

TButton::TButton(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON))
{
    impl_->command = [this](UINT code) {
        // The button's own handling of BM_CLICK clicks it also while it is disabled (seen under
        // Wine), and while its form is (behind a modal window, its buttons stay enabled): another
        // program's click, or a screen reader's, must not do what the user cannot.
        if (code == BN_CLICKED && ::IsWindowEnabled(impl_->window) &&
            ::IsWindowEnabled(::GetAncestor(impl_->window, GA_ROOT)))
            RunGuarded([this] { Click(); });
    };
    impl_->measure = [impl = impl_.get()](HFONT font, UINT dpi) { return win32::CaptionNeeds(*impl, font, dpi); };
}

TButton::~TButton() = default;

std::string TButton::Caption() const
{
    return win32::TextOf(impl_->window);
}

void TButton::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window, caption);
    win32::Refit(*this);
}

void TBitBtn::SetGlyph(const TPicture& glyph, const TPicture& disabled)
{
    TControl::Impl& impl = *impl_;
    impl.dpiChanged = [&impl, glyph, disabled] { ShowGlyph(impl, glyph, disabled); };
    impl.dpiChanged();
    win32::Refit(*this);
}

}  // namespace vcl
