// The program's own pictures (app/IconArt.h) as the component layer takes them.
#pragma once

#include "app/IconArt.h"
#include "vcl/Graphics.h"

namespace app {

inline vcl::TPicture PictureOf(const IconImage& art)
{
    return {art.width, art.height, art.argb};
}

}  // namespace app
