// What a form of the Win32 layer draws at its own size follows the DPI of the monitor it is on:
// the program's icon at the sizes the system asks for (small and large), the help glyph, and
// labels measured again in the font of the new DPI. A move to another monitor is the system's
// WM_DPICHANGED, sent here as the system sends it.
#include "vcl/Button.h"
#include "vcl/Form.h"
#include "vcl/Label.h"
#include "vcl/win32/FormImpl.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>

namespace {

SIZE IconSize(HWND window, WPARAM which)
{
    HICON icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, which, 0));
    ICONINFO info{};
    if (!icon || !::GetIconInfo(icon, &info))
        return {};
    BITMAP bitmap{};
    ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor)
        ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

vcl::TPicture Square(int size, std::uint32_t argb)
{
    return {size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, argb)};
}

class FormDpi : public testing::Test {
protected:
    // The form moved onto a monitor of that DPI, as the system tells it.
    void MoveToDpi(UINT dpi)
    {
        HWND window = vcl::win32::WindowOf(form);
        RECT suggested{};
        ::GetWindowRect(window, &suggested);
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    UINT Dpi() const { return form.Platform().dpi; }

    vcl::TForm form;
};

TEST_F(FormDpi, TheProgramsIconComesAtTheSmallAndLargeSizesOfEachDpi)
{
    HWND window = vcl::win32::WindowOf(form);
    for (UINT dpi : {Dpi(), 144u, 192u, 96u}) {
        if (dpi != Dpi())
            MoveToDpi(dpi);
        const int small = ::GetSystemMetricsForDpi(SM_CXSMICON, dpi);
        const int large = ::GetSystemMetricsForDpi(SM_CXICON, dpi);
        EXPECT_EQ(IconSize(window, ICON_SMALL).cx, small) << "small icon at " << dpi << " DPI";
        EXPECT_EQ(IconSize(window, ICON_SMALL).cy, small) << "small icon at " << dpi << " DPI";
        EXPECT_EQ(IconSize(window, ICON_BIG).cx, large) << "large icon at " << dpi << " DPI";
    }
}

TEST_F(FormDpi, TheHelpGlyphIsDrawnAtItsDesignedSizeScaledToTheDpi)
{
    vcl::TBitBtn button(form, vcl::TBitBtnKind::bkHelp);
    button.SetGlyph(Square(18, 0xFF00FFFF), Square(18, 0xFF808080));
    for (UINT dpi : {144u, 192u, 96u}) {
        MoveToDpi(dpi);
        BUTTON_IMAGELIST images{};
        ASSERT_TRUE(Button_GetImageList(button.Platform().window, &images));
        int width = 0, height = 0;
        ImageList_GetIconSize(images.himl, &width, &height);
        EXPECT_EQ(width, ::MulDiv(18, static_cast<int>(dpi), 96)) << "at " << dpi << " DPI";
        EXPECT_EQ(height, ::MulDiv(18, static_cast<int>(dpi), 96)) << "at " << dpi << " DPI";
    }
}

// Measured in pixels, a label holds all of its text at any DPI: a size rounded through the 96-DPI
// design can come back a pixel short (at 168 and 240 DPI), which cuts the last column.
TEST_F(FormDpi, ALabelIsAsLargeAsItsTextInTheFontOfTheNewDpi)
{
    vcl::TLabel label(form);
    label.SetBounds(320, 144, 104, 13);
    for (const char* caption : {"made by Tobrelo 2005", "M", "Mi", "Miv", "Mivo", "Mivor", "Mivoro", "Mivoro toy"}) {
        label.SetCaption(caption);
        for (UINT dpi : {144u, 120u, 168u, 192u, 240u}) {
            MoveToDpi(dpi);
            HWND window = label.Platform().window;
            HDC dc = ::GetDC(window);
            HGDIOBJ previous = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(window, WM_GETFONT, 0, 0)));
            const std::wstring text(caption, caption + std::char_traits<char>::length(caption));
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
            ::SelectObject(dc, previous);
            ::ReleaseDC(window, dc);
            RECT shown{};
            ::GetClientRect(window, &shown);
            const std::string where = std::string(caption) + " at " + std::to_string(dpi) + " DPI";
            // All of the text, and less than a unit of the 96-DPI design more.
            const int unit = ::MulDiv(1, static_cast<int>(dpi), 96);
            EXPECT_GE(shown.right, extent.cx) << where << ": the text's last column is cut";
            EXPECT_GE(shown.bottom, extent.cy) << where << ": the text's last row is cut";
            EXPECT_LE(shown.right, extent.cx + unit) << where;
            EXPECT_LE(shown.bottom, extent.cy + unit) << where;
        }
        MoveToDpi(96);
    }
}

}  // namespace
