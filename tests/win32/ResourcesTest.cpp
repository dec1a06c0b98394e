// The resources as the system reads them from the program's file: each picture decodes to the
// pixels of the art it was written from, and the manifest and the version block take effect.
#include "app/IconArt.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Pixels {
    std::vector<std::uint32_t> colour;  // 0x00RRGGBB, rows top-down
    std::vector<bool> transparent;
};

// A bitmap's pixels as 32-bit 0xAARRGGBB, rows top-down.
std::vector<std::uint32_t> BitmapPixels(HBITMAP bitmap, int width, int height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width * height));
    HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, height);
    return pixels;
}

Pixels IconPixels(HICON icon, int size)
{
    ICONINFO info{};
    EXPECT_TRUE(::GetIconInfo(icon, &info));
    Pixels pixels;
    const std::vector<std::uint32_t> colour = BitmapPixels(info.hbmColor, size, size);
    const std::vector<std::uint32_t> mask = BitmapPixels(info.hbmMask, size, size);
    for (size_t i = 0; i < colour.size(); ++i) {
        pixels.colour.push_back(colour[i] & 0xFFFFFF);
        pixels.transparent.push_back((mask[i] & 0xFFFFFF) != 0);
    }
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    return pixels;
}

struct IconSize {
    int size;
    int bitsPerPixel;  // 0: stored as PNG
};

class ApplicationIcon : public testing::TestWithParam<IconSize> {};

TEST_P(ApplicationIcon, EachSizeShowsTheArtDrawnForIt)
{
    const IconSize& row = GetParam();
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC group = ::FindResourceW(module, L"MAINICON", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    auto* directory = static_cast<BYTE*>(::LockResource(::LoadResource(module, group)));
    const int id = ::LookupIconIdFromDirectoryEx(directory, TRUE, row.size, row.size, LR_DEFAULTCOLOR);
    HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_NE(image, nullptr);
    auto* bits = static_cast<BYTE*>(::LockResource(::LoadResource(module, image)));
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bits);
    const bool png = std::memcmp(bits, "\x89PNG", 4) == 0;
    if (row.bitsPerPixel == 0) {
        EXPECT_TRUE(png) << "not a PNG";
        EXPECT_LT(::SizeofResource(module, image), 4096u) << "the PNG's bytes";
    } else {
        ASSERT_FALSE(png);
        ASSERT_EQ(header->biWidth, row.size) << "no image of this size";
        EXPECT_EQ(header->biBitCount, row.bitsPerPixel);
    }

    HICON icon = ::CreateIconFromResourceEx(bits, ::SizeofResource(module, image), TRUE, 0x00030000, row.size,
                                            row.size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr);
    const Pixels pixels = IconPixels(icon, row.size);
    ::DestroyIcon(icon);

    const vcl::TPicture art = app::ApplicationIconArt(row.size);
    int wrong = 0;
    for (int y = 0; y < row.size; ++y) {
        for (int x = 0; x < row.size; ++x) {
            const std::uint32_t want = art.argb[static_cast<size_t>(y * row.size + x)];
            const size_t at = static_cast<size_t>(y * row.size + x);
            const bool transparent = (want >> 24) == 0;
            if (pixels.transparent[at] != transparent || (!transparent && pixels.colour[at] != (want & 0xFFFFFF))) {
                if (++wrong <= 3)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << pixels.colour[at] << " for "
                                  << want;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Resources, ApplicationIcon,
                         testing::Values(IconSize{16, 32}, IconSize{20, 32}, IconSize{24, 32}, IconSize{32, 4},
                                         IconSize{40, 32}, IconSize{48, 32}, IconSize{64, 4}, IconSize{256, 0}),
                         [](const testing::TestParamInfo<IconSize>& info) { return std::to_string(info.param.size); });

TEST(Resources, HelpGlyphHoldsTheNormalAndTheDisabledLookSideBySide)
{
    HBITMAP bitmap = static_cast<HBITMAP>(
        ::LoadImageW(::GetModuleHandleW(nullptr), L"BBHELP", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr);
    DIBSECTION section{};
    ASSERT_EQ(::GetObjectW(bitmap, sizeof section, &section), static_cast<int>(sizeof section));
    EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
    ASSERT_EQ(section.dsBm.bmWidth, 36);
    ASSERT_EQ(section.dsBm.bmHeight, 18);
    const std::vector<std::uint32_t> pixels = BitmapPixels(bitmap, 36, 18);
    ::DeleteObject(bitmap);

    const vcl::TPicture looks[] = {app::HelpGlyphArt(), app::HelpGlyphDisabledArt()};
    for (int look = 0; look < 2; ++look) {
        int wrong = 0;
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < 18; ++x) {
                const std::uint32_t want = looks[look].argb[static_cast<size_t>(y * 18 + x)];
                const std::uint32_t got = pixels[static_cast<size_t>(y * 36 + look * 18 + x)];
                // Transparent pixels carry no colour worth comparing.
                if ((want >> 24) == 0 ? (got >> 24) != 0 : got != want)
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << (look == 0 ? "normal" : "disabled") << " look";
    }
}

TEST(Resources, TheManifestMakesTheProgramPerMonitorDpiAware)
{
    EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(Resources, TheVersionBlockCarriesTheProjectsVersion)
{
    wchar_t path[MAX_PATH];
    ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, static_cast<DWORD>(MAKELONG(MIVORO_VERSION_MINOR, MIVORO_VERSION_MAJOR)));
    EXPECT_EQ(fixed->dwFileVersionLS, static_cast<DWORD>(MAKELONG(0, MIVORO_VERSION_PATCH)));
    wchar_t* product = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\ProductName",
                                 reinterpret_cast<void**>(&product), &length));
    EXPECT_STREQ(product, L"Mivoro toy");
}

}  // namespace
