#include "TestDesktop.h"

namespace e2e {
namespace {

UINT expectedDpi = 96;

}  // namespace

UINT ExpectedDpi()
{
    return expectedDpi;
}

void SetExpectedDpi(UINT dpi)
{
    expectedDpi = dpi;
}

}  // namespace e2e
