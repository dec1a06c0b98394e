// The program's pictures as pixels: what the icon and the help glyph show, and where.
#include "app/IconArt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace {

constexpr std::uint32_t Transparent = 0x00000000;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t Red = 0xFFFF0000;
constexpr std::uint32_t Blue = 0xFF0000FF;
constexpr std::uint32_t Green = 0xFF008000;
constexpr std::uint32_t Cyan = 0xFF00FFFF;
constexpr std::uint32_t Teal = 0xFF008080;
constexpr std::uint32_t Navy = 0xFF000080;
constexpr std::uint32_t Grey = 0xFF808080;

std::uint32_t At(const vcl::TPicture& image, int x, int y)
{
    return image.argb.at(static_cast<size_t>(y) * image.width + x);
}

std::set<std::uint32_t> ColoursOf(const vcl::TPicture& image)
{
    return {image.argb.begin(), image.argb.end()};
}

struct Spot {
    int x, y;
    std::uint32_t colour;
    const char* what;
};

void ExpectSpots(const vcl::TPicture& image, std::initializer_list<Spot> spots)
{
    for (const Spot& spot : spots)
        EXPECT_EQ(At(image, spot.x, spot.y), spot.colour) << spot.what << " at " << spot.x << "," << spot.y;
}

}  // namespace

TEST(IconArt, ApplicationIconIsAWhiteArrowOnACyanDiscOverRedBlueAndGreenIn16ColoursOpaque)
{
    const vcl::TPicture icon = app::ApplicationIconArt();
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.argb.size(), 32u * 32u);
    const std::set<std::uint32_t> colours = ColoursOf(icon);
    EXPECT_LE(colours.size(), 16u);
    for (std::uint32_t colour : colours)
        EXPECT_EQ(colour >> 24, 0xFFu) << std::hex << colour << " is not opaque";
    ExpectSpots(icon, {
                          {0, 0, Red, "red top left"},
                          {31, 0, Blue, "blue top right"},
                          {0, 31, Green, "green bottom"},
                          {31, 31, Green, "green bottom"},
                          {25, 12, Cyan, "the disc"},
                          {16, 27, Cyan, "the disc"},
                          {16, 3, Navy, "the disc's rim"},
                          {11, 6, Black, "the arrow's tip"},
                          {13, 12, White, "the arrow"},
                          {17, 20, White, "the arrow's tail"},
                          {12, 16, White, "the arrow"},
                      });
}

TEST(IconArt, HelpGlyphIsAQuestionMarkInCyanTealAndDarkBlueOnTransparency)
{
    const vcl::TPicture glyph = app::HelpGlyphArt();
    ASSERT_EQ(glyph.width, 18);
    ASSERT_EQ(glyph.height, 18);
    ASSERT_EQ(glyph.argb.size(), 18u * 18u);
    EXPECT_EQ(ColoursOf(glyph), (std::set<std::uint32_t>{Transparent, Cyan, Teal, Navy}));
    ExpectSpots(glyph, {
                           {0, 0, Transparent, "corner"},
                           {17, 0, Transparent, "corner"},
                           {0, 17, Transparent, "corner"},
                           {17, 17, Transparent, "corner"},
                           {5, 3, Cyan, "the hook's highlight"},
                           {7, 13, Teal, "the dot"},
                           {8, 15, Navy, "the dot's shadow"},
                       });
}

TEST(IconArt, DisabledHelpGlyphIsTheSameMarkEmbossedInGreyAndWhite)
{
    const vcl::TPicture glyph = app::HelpGlyphArt();
    const vcl::TPicture disabled = app::HelpGlyphDisabledArt();
    ASSERT_EQ(disabled.width, glyph.width);
    ASSERT_EQ(disabled.height, glyph.height);
    ASSERT_EQ(disabled.argb.size(), glyph.argb.size());
    EXPECT_EQ(ColoursOf(disabled), (std::set<std::uint32_t>{Transparent, Grey, White}));
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const std::uint32_t mark = At(glyph, x, y);
            // The mark itself, without its shadow, is grey; the white lies below and right of it.
            if (mark == Cyan || mark == Teal)
                EXPECT_EQ(At(disabled, x, y), Grey) << x << "," << y;
            if (At(disabled, x, y) == White)
                EXPECT_EQ(At(disabled, x - 1, y - 1), Grey) << x << "," << y;
        }
    }
    ExpectSpots(disabled, {{0, 0, Transparent, "corner"}, {17, 17, Transparent, "corner"}, {8, 15, White, "the dot's light"}});
}

// At the sizes the desktops ask for besides 32 (a caption's 16 to 24, a launcher's 22, Windows'
// 40 and 48), the icon is drawn for the size: opaque, the arrow white inside an outline that
// closes it off from the disc everywhere, and no smaller a share of the picture than at 32.
TEST(IconArt, AtEverySizeTheArrowIsWhiteInsideAClosedOutline)
{
    for (const int size : {16, 20, 22, 24, 40, 48, 64, 256}) {
        const vcl::TPicture icon = app::ApplicationIconArt(size);
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.argb.size(), static_cast<size_t>(size) * size);
        int white = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                EXPECT_EQ(At(icon, x, y) >> 24, 0xFFu) << "at " << x << "," << y << " of " << size;
                if (At(icon, x, y) != White)
                    continue;
                ++white;
                for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                    const std::uint32_t next = At(icon, x + dx, y + dy);
                    EXPECT_TRUE(next == White || next == Black)
                        << "the arrow's inside at " << x << "," << y << " of " << size << " touches " << std::hex << next;
                }
            }
        }
        // At 32 the white is 64 of 1024 pixels; at 16, an arrow of a few white pixels is none.
        EXPECT_GE(white * 1024, 3 * size * size) << "white pixels at " << size << ": " << white;
    }
    EXPECT_EQ(app::ApplicationIconArt(32).argb, app::ApplicationIconArt().argb);
}
