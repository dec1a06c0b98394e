#include "app/IconArt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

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

// The icon's shapes, in the pixels of the 32 × 32 picture (the top-left corner of a pixel at its
// coordinates): the green lower part below the red and blue halves, the disc with its rim, and the
// arrow as the outline of its black edge.
constexpr double GreenFrom = 18;
constexpr double DiscX = 16.5, DiscY = 16.5, DiscRadius = 13.5;
struct ArrowPoint {
    double x, y;
};
constexpr double ArrowMiddleX = 15.5, ArrowMiddleY = 16;
constexpr ArrowPoint Arrow[] = {{11, 6}, {11, 23}, {14.5, 19.5}, {17.5, 25.8}, {20, 24.8}, {17.6, 18.3}, {23.2, 18.3}};

bool InArrow(double x, double y)
{
    bool inside = false;
    for (std::size_t i = 0, j = std::size(Arrow) - 1; i < std::size(Arrow); j = i++) {
        const ArrowPoint a = Arrow[i], b = Arrow[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

double DistanceToArrowEdge(double x, double y)
{
    double nearest = 1e9;
    for (std::size_t i = 0, j = std::size(Arrow) - 1; i < std::size(Arrow); j = i++) {
        const ArrowPoint a = Arrow[j], b = Arrow[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(x - a.x - t * dx, y - a.y - t * dy));
    }
    return nearest;
}

// The colour behind the arrow at a point of the picture; line is the width of a one-pixel line of the 32 × 32
// picture at the size drawn, at least one pixel there.
std::uint32_t BackgroundAt(double x, double y, double line)
{
    const double fromCentre = std::hypot(x - DiscX, y - DiscY);
    if (fromCentre < DiscRadius - line)
        return Cyan;
    if (fromCentre < DiscRadius)
        return Navy;
    if (y >= GreenFrom)
        return Green;
    return x < 16 ? Red : Blue;
}

vcl::TPicture Enlarged(const vcl::TPicture& image, int factor)
{
    vcl::TPicture large{image.width * factor, image.height * factor, {}};
    large.argb.reserve(static_cast<std::size_t>(large.width) * large.height);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            large.argb.push_back(image.argb[static_cast<std::size_t>(y / factor) * image.width + x / factor]);
    return large;
}

// The arrow with hard edges, as its pixel's centre falls, so that its outline stays a crisp line
// at any size; behind it each pixel the mean of a grid of samples over its area.
vcl::TPicture Painted(int size)
{
    constexpr int Grid = 5;
    const double scale = 32.0 / size;
    const double line = std::max(1.0, scale);
    vcl::TPicture image{size, size, {}};
    image.argb.reserve(static_cast<std::size_t>(size) * size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            // Below 20 pixels the arrow is drawn larger about its middle, so that a white inside
            // stays within its outline.
            const double grown = size < 20 ? 1.3 : 1.0;
            const double centreX = ArrowMiddleX + ((px + 0.5) * scale - ArrowMiddleX) / grown;
            const double centreY = ArrowMiddleY + ((py + 0.5) * scale - ArrowMiddleY) / grown;
            if (InArrow(centreX, centreY)) {
                // The pixels along the edge: those whose centre lies within a pixel of it, so
                // that the outline closes the inside off wherever the outside is next to it.
                const double outline = std::max(scale, 1.0) / grown;
                image.argb.push_back(DistanceToArrowEdge(centreX, centreY) < outline ? Black : White);
                continue;
            }
            unsigned sum[3] = {};
            for (int sy = 0; sy < Grid; ++sy) {
                for (int sx = 0; sx < Grid; ++sx) {
                    const std::uint32_t colour =
                        BackgroundAt((px + (sx + 0.5) / Grid) * scale, (py + (sy + 0.5) / Grid) * scale, line);
                    for (int channel = 0; channel < 3; ++channel)
                        sum[channel] += (colour >> (16 - 8 * channel)) & 0xFF;
                }
            }
            constexpr unsigned Samples = Grid * Grid;
            image.argb.push_back(0xFF000000u | (sum[0] / Samples) << 16 | (sum[1] / Samples) << 8 | sum[2] / Samples);
        }
    }
    return image;
}

}  // namespace

vcl::TPicture ApplicationIconArt()
{
    return FromRows(ApplicationIconRows);
}

vcl::TPicture ApplicationIconArt(int size)
{
    if (size > 0 && size % 32 == 0)
        return Enlarged(ApplicationIconArt(), size / 32);
    return Painted(size);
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
