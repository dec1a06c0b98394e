#include "vcl/qt/Convert.h"

#include <cstdlib>

namespace vcl::qt {

QImage ImageOf(const TPicture& picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            image.setPixel(x, y, picture.argb[static_cast<size_t>(y) * picture.width + x]);
    return image;
}

QFont FontOf(const TFont& font)
{
    QFont qtFont;
    // The classic Windows dialog font rarely exists on Linux: its metric twins stand in.
    qtFont.setFamilies({ToQt(font.name), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
                        QStringLiteral("DejaVu Sans")});
    // Qt's pixel size is the height of the characters without the room above them. No window of
    // the program gives the height of the whole line (a positive one); it is taken the same way.
    qtFont.setPixelSize(std::abs(font.height));
    return qtFont;
}

}  // namespace vcl::qt
