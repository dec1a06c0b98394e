// The program's own pictures as pixels, the same for every platform: the application icon and the
// help button's glyph. Each platform's component layer turns them into its own icon objects.
#pragma once

#include "vcl/Graphics.h"

namespace app {

// 32 × 32 in at most 16 colours, opaque: a white mouse-pointer arrow on a cyan disc over red, blue
// and green.
vcl::TPicture ApplicationIconArt();
// The same picture at size × size, drawn for that size: the 32 × 32 itself, its pixels enlarged at
// a multiple of 32, and at any other size painted again from its shapes (background, disc, arrow)
// with their edges smoothed and outlines at least a pixel wide, so that a small icon is never the
// large one with pixels dropped. Opaque.
vcl::TPicture ApplicationIconArt(int size);
// 18 × 18: a question mark in cyan, teal and dark blue on a transparent background.
vcl::TPicture HelpGlyphArt();
// 18 × 18: the same question mark embossed in grey and white, for a disabled button.
vcl::TPicture HelpGlyphDisabledArt();

}  // namespace app
