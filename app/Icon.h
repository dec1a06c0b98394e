// The program's own pictures, painted once: the application icon and the help button's glyph.
#pragma once

#include <QIcon>
#include <QImage>

namespace app {

// 32 × 32 in 16 colours: a white mouse-pointer arrow on a cyan disc over red, blue and green.
QImage ApplicationIconImage();
QIcon ApplicationIcon();
// 18 × 18: a question mark in cyan, teal and dark blue on a transparent background.
QIcon HelpGlyph();

}  // namespace app
