// What the test's desktop was set up with, as the runner says it.
#pragma once

#include <windows.h>

namespace e2e {

// The system DPI the runner set (Wine's LogPixels), 96 unless told otherwise.
UINT ExpectedDpi();
void SetExpectedDpi(UINT dpi);
// A length of the 96-DPI design at the expected DPI.
inline int Scaled(int designed)
{
    return MulDiv(designed, static_cast<int>(ExpectedDpi()), 96);
}

}  // namespace e2e
