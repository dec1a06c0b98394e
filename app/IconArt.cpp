#include "app/IconArt.h"

#include <cstddef>

namespace app {
namespace {

// The 16-colour palette both pictures are drawn in, one letter a colour.
constexpr std::uint32_t Transparent = 0x00000000;
constexpr std::uint32_t Black = 0xFF000000;
constexpr std::uint32_t White = 0xFFFFFFFF;
constexpr std::uint32_t Red = 0xFFFF0000;
constexpr std::uint32_t Blue = 0xFF0000FF;
constexpr std::uint32_t Green = 0xFF008000;
constexpr std::uint32_t Cyan = 0xFF00FFFF;
constexpr std::uint32_t Teal = 0xFF008080;
constexpr std::uint32_t Navy = 0xFF000080;
constexpr std::uint32_t Grey = 0xFF808080;

std::uint32_t ColourOf(char letter)
{
    switch (letter) {
    case 'k': return Black;
    case 'w': return White;
    case 'R': return Red;
    case 'B': return Blue;
    case 'G': return Green;
    case 'c': return Cyan;
    case 't': return Teal;
    case 'n': return Navy;
    default: return Transparent;
    }
}

template <std::size_t Rows>
vcl::TPicture FromRows(const char* const (&rows)[Rows])
{
    vcl::TPicture image;
    image.height = static_cast<int>(Rows);
    for (const char* row : rows) {
        int width = 0;
        for (; row[width] != '\0'; ++width)
            image.argb.push_back(ColourOf(row[width]));
        image.width = width;
    }
    return image;
}

// The disc has a dark blue rim; the arrow, tip at the top left of the disc, a black outline.
const char* const ApplicationIconRows[] = {
    "RRRRRRRRRRRRRRRRBBBBBBBBBBBBBBBB",
    "RRRRRRRRRRRRRRRRBBBBBBBBBBBBBBBB",
    "RRRRRRRRRRRRRRRRBBBBBBBBBBBBBBBB",
    "RRRRRRRRRRRRRnnnnnnnBBBBBBBBBBBB",
    "RRRRRRRRRRnnncccccccnnnBBBBBBBBB",
    "RRRRRRRRRncccccccccccccnBBBBBBBB",
    "RRRRRRRRncckccccccccccccnBBBBBBB",
    "RRRRRRRnccckkccccccccccccnBBBBBB",
    "RRRRRRncccckwkccccccccccccnBBBBB",
    "RRRRRnccccckwwkccccccccccccnBBBB",
    "RRRRncccccckwwwkccccccccccccnBBB",
    "RRRRncccccckwwwwkcccccccccccnBBB",
    "RRRRncccccckwwwwwkccccccccccnBBB",
    "RRRnccccccckwwwwwwkccccccccccnBB",
    "RRRnccccccckwwwwwwwkcccccccccnBB",
    "RRRnccccccckwwwwwwwwkccccccccnBB",
    "RRRnccccccckwwwwwwwwwkcccccccnBB",
    "RRRnccccccckwwwwwkkkkkkccccccnBB",
    "GGGnccccccckwwwkwkcccccccccccnGG",
    "GGGnccccccckwwkkwwkccccccccccnGG",
    "GGGGncccccckwkcckwkcccccccccnGGG",
    "GGGGncccccckkccckwkcccccccccnGGG",
    "GGGGncccccckcccckwwkccccccccnGGG",
    "GGGGGnccccccccccckwkcccccccnGGGG",
    "GGGGGGncccccccccckwkccccccnGGGGG",
    "GGGGGGGncccccccccckccccccnGGGGGG",
    "GGGGGGGGncccccccccccccccnGGGGGGG",
    "GGGGGGGGGncccccccccccccnGGGGGGGG",
    "GGGGGGGGGGnnncccccccnnnGGGGGGGGG",
    "GGGGGGGGGGGGGnnnnnnnGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
    "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
};

// Cyan highlight on the upper half, teal body, dark blue shadow one pixel down and right.
const char* const HelpGlyphRows[] = {
    "..................",
    "..................",
    ".....ccct.........",
    "...ccccccct.......",
    "...cccccccct......",
    "...ctnnnccctn.....",
    ".....n..ccctn.....",
    ".......ccctnn.....",
    "......ccctnn......",
    "......tttnn.......",
    "......tttn........",
    ".......nnn........",
    "......ttt.........",
    "......tttn........",
    "......tttn........",
    ".......nnn........",
    "..................",
    "..................",
};

}  // namespace

vcl::TPicture ApplicationIconArt()
{
    return FromRows(ApplicationIconRows);
}

vcl::TPicture HelpGlyphArt()
{
    return FromRows(HelpGlyphRows);
}

vcl::TPicture HelpGlyphDisabledArt()
{
    // As a disabled bitmap button shows its glyph: the question mark without its shadow once in
    // white, one pixel down and right, and again in grey over it.
    const vcl::TPicture glyph = HelpGlyphArt();
    vcl::TPicture embossed{glyph.width, glyph.height, std::vector<std::uint32_t>(glyph.argb.size(), Transparent)};
    const auto painted = [&glyph](int x, int y) {
        const std::uint32_t colour = glyph.argb[y * glyph.width + x];
        return colour == Cyan || colour == Teal;
    };
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            if (painted(x, y))
                embossed.argb[y * glyph.width + x] = Grey;
            else if (x > 0 && y > 0 && painted(x - 1, y - 1))
                embossed.argb[y * glyph.width + x] = White;
        }
    return embossed;
}

}  // namespace app
