#include "vcl/Button.h"

#include "vcl/Application.h"
#include "vcl/win32/FormImpl.h"

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

namespace vcl {
namespace {

struct ImageListDestroyer {
    void operator()(HIMAGELIST list) const { ImageList_Destroy(list); }
};

HBITMAP BitmapOf(const TPicture& picture)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = picture.width;
    info.bmiHeader.biHeight = -picture.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    // Premultiplied, as the image list draws alpha.
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        const std::uint32_t argb = picture.argb[i];
        const std::uint32_t alpha = argb >> 24;
        const auto channel = [&](int shift) { return ((argb >> shift) & 0xFF) * alpha / 255; };
        pixels[i] = (alpha << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
    }
    return bitmap;
}

}  // namespace

TButton::TButton(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON))
{
    impl_->command = [this](UINT code) {
        if (code == BN_CLICKED)
            RunGuarded([this] { Click(); });
    };
}

TButton::~TButton() = default;

std::string TButton::Caption() const
{
    return win32::TextOf(impl_->window);
}

void TButton::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window, caption);
}

void TBitBtn::SetGlyph(const TPicture& glyph, const TPicture& disabled)
{
    // One image for each state of the button (normal, hot, pressed, disabled, default, stylus
    // hot), the disabled look for the disabled one; left of the caption, 4 pixels between.
    HIMAGELIST list = ImageList_Create(glyph.width, glyph.height, ILC_COLOR32, 6, 0);
    for (int state = 1; state <= 6; ++state) {
        HBITMAP bitmap = BitmapOf(state == PBS_DISABLED ? disabled : glyph);
        ImageList_Add(list, bitmap, nullptr);
        ::DeleteObject(bitmap);
    }
    BUTTON_IMAGELIST images{list, {0, 0, 4, 0}, BUTTON_IMAGELIST_ALIGN_LEFT};
    HIMAGELIST previous = nullptr;
    BUTTON_IMAGELIST old{};
    if (Button_GetImageList(impl_->window, &old))
        previous = old.himl;
    Button_SetImageList(impl_->window, &images);
    if (previous)
        ImageList_Destroy(previous);
}

}  // namespace vcl
