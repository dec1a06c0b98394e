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

// A form laid out as the main window is, around the controls whose text outgrows its design at
// some DPIs: the maker's line and the widest button caption.
class FittedFormDpi : public FormDpi {
protected:
    void SetUp() override
    {
        form.SetBounds({100, 100}, {432, 166});
        maker.SetBounds(320, 144, 104, 13);
        maker.SetCaption("made by Tobrelo 2005");
        widest.SetBounds(304, 40, 73, 25);
        widest.SetCaption("Zastav pusť to");
    }
    HWND Window() const { return vcl::win32::WindowOf(form); }
    bool HasBar(LONG_PTR bar) const { return (::GetWindowLongPtrW(Window(), GWL_STYLE) & bar) != 0; }
    static RECT InClient(HWND window, const vcl::TControl& control)
    {
        RECT rect{};
        ::GetWindowRect(control.Platform().window, &rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    vcl::TLabel maker{form};
    vcl::TButton widest{form};
};

// The system's suggestion is the window as it was (as Wine and a move between monitors of one
// DPI give it): the form fits itself to the design and its text at the new DPI.
TEST_F(FittedFormDpi, AtEveryDpiTheClientHoldsTheDesignAndTheMeasuredTextWithoutScrollBars)
{
    for (const UINT dpi : {120u, 144u, 168u, 192u, 96u}) {
        MoveToDpi(dpi);
        const std::string where = "at " + std::to_string(dpi) + " DPI";
        EXPECT_FALSE(HasBar(WS_HSCROLL)) << where;
        EXPECT_FALSE(HasBar(WS_VSCROLL)) << where;
        RECT client{};
        ::GetClientRect(Window(), &client);
        EXPECT_GE(client.right, ::MulDiv(432, static_cast<int>(dpi), 96)) << where;
        EXPECT_GE(client.bottom, ::MulDiv(166, static_cast<int>(dpi), 96)) << where;
        for (const vcl::TControl* control : {static_cast<const vcl::TControl*>(&maker), static_cast<const vcl::TControl*>(&widest)}) {
            const RECT shown = InClient(Window(), *control);
            EXPECT_LE(shown.right, client.right) << control->Name() << " " << where;
            EXPECT_LE(shown.bottom, client.bottom) << control->Name() << " " << where;
        }
    }
}

// Asked the size it will have at the new DPI, the form answers with its frame at that DPI around
// the client it will fit to; resized by the user, around its client in proportion.
TEST_F(FittedFormDpi, ItAnswersTheSizeItWillHaveAtTheNewDpi)
{
    const auto clientOf = [](SIZE outer, UINT dpi) {
        RECT frame{0, 0, 0, 0};
        ::AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE, 0, dpi);
        return SIZE{outer.cx - (frame.right - frame.left), outer.cy - (frame.bottom - frame.top)};
    };
    for (const UINT dpi : {120u, 168u}) {
        SIZE size{};
        ASSERT_TRUE(::SendMessageW(Window(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&size)));
        const SIZE client = clientOf(size, dpi);
        EXPECT_GE(client.cx, ::MulDiv(432, static_cast<int>(dpi), 96)) << dpi;
        EXPECT_GE(client.cy, ::MulDiv(166, static_cast<int>(dpi), 96)) << dpi;
        EXPECT_LE(client.cx, ::MulDiv(432 + 24, static_cast<int>(dpi), 96)) << dpi;
    }
    RECT outer{0, 0, 300, 150};
    ::AdjustWindowRectExForDpi(&outer, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, FALSE, 0, Dpi());
    ::SetWindowPos(Window(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // 300 × 150 is the client without the scroll bars it now shows.
    SIZE size{};
    ASSERT_TRUE(::SendMessageW(Window(), WM_GETDPISCALEDSIZE, 2 * Dpi(), reinterpret_cast<LPARAM>(&size)));
    const SIZE client = clientOf(size, 2 * Dpi());
    EXPECT_EQ(client.cx, 600);
    EXPECT_EQ(client.cy, 300);
}

// The system places the window where its answer says and then tells it of the new DPI with that
// rectangle: the window keeps it, so that it lands as the user dragged it, and back on the first
// monitor it has its first size again.
TEST_F(FittedFormDpi, ItTakesTheSizeItAnsweredAndComesBackToItsOwn)
{
    const auto outerOf = [this] {
        RECT rect{};
        ::GetWindowRect(Window(), &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    };
    const UINT first = Dpi();
    const SIZE original = outerOf();
    for (const UINT dpi : {120u, 144u, 168u, 192u, first}) {
        SIZE answered{};
        ASSERT_TRUE(::SendMessageW(Window(), WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(&answered)));
        RECT suggested{};
        ::GetWindowRect(Window(), &suggested);
        suggested.right = suggested.left + answered.cx;
        suggested.bottom = suggested.top + answered.cy;
        ::SendMessageW(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        const SIZE now = outerOf();
        EXPECT_EQ(now.cx, answered.cx) << "at " << dpi << " DPI";
        EXPECT_EQ(now.cy, answered.cy) << "at " << dpi << " DPI";
        EXPECT_FALSE(HasBar(WS_HSCROLL)) << "at " << dpi << " DPI";
    }
    EXPECT_EQ(outerOf().cx, original.cx);
    EXPECT_EQ(outerOf().cy, original.cy);
}

}  // namespace
