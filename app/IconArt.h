// The program's own pictures as pixels, the same for every platform: the application icon and the
// help button's glyph. Each platform's component layer turns them into its own icon objects.
#pragma once

#include "vcl/Graphics.h"

namespace app {

// 32 × 32 in at most 16 colours, opaque: a white mouse-pointer arrow on a cyan disc over red, blue
// and green.
vcl::TPicture ApplicationIconArt();
// 18 × 18: a question mark in cyan, teal and dark blue on a transparent background.
vcl::TPicture HelpGlyphArt();
// 18 × 18: the same question mark embossed in grey and white, for a disabled button.
vcl::TPicture HelpGlyphDisabledArt();

}  // namespace app
