// The font of the program's windows and every control on them.
#pragma once

#include "vcl/Graphics.h"

namespace app {

// "MS Sans Serif" at 8 points on a 96-DPI screen: characters 11 pixels high.
inline vcl::TFont WindowFont()
{
    return {"MS Sans Serif", -11};
}

}  // namespace app
