// What a window draws with, described without any toolkit: its font and its pictures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// The font of a window and its controls. A negative height is the height of the characters in
// pixels without the room above them (the height of "MS Sans Serif" 8 at 96 DPI is -11); a
// positive one the height of the whole line. Where the family is missing, the platform takes the
// nearest it has.
struct TFont {
    std::string name = "MS Sans Serif";
    int height = -11;
    friend bool operator==(const TFont& a, const TFont& b) { return a.name == b.name && a.height == b.height; }
    friend bool operator!=(const TFont& a, const TFont& b) { return !(a == b); }
};

// A picture: pixels row by row from the top-left, each 0xAARRGGBB (alpha 0: transparent).
struct TPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

}  // namespace vcl
