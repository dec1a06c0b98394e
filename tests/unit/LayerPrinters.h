// How test failures show the component layer's values.
#pragma once

#include "vcl/Graphics.h"
#include "vcl/Types.h"

#include <ostream>

namespace vcl {

inline void PrintTo(TPoint point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }
inline void PrintTo(TSize size, std::ostream* out) { *out << size.width << " x " << size.height; }
inline void PrintTo(const TRect& rect, std::ostream* out)
{
    *out << "(" << rect.left << ", " << rect.top << ") " << rect.width << " x " << rect.height;
}
inline void PrintTo(const TFont& font, std::ostream* out) { *out << "\"" << font.name << "\" " << font.height; }

}  // namespace vcl
