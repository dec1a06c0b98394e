#include "input/x11/PointerMapping.h"

namespace input {

bool PhysicalButtonDown(const std::vector<uint8_t>& mapping, unsigned int physical, uint16_t logicalMask)
{
    if (physical == 0)
        return false;
    const unsigned int logical = physical <= mapping.size() ? mapping[physical - 1] : physical;
    // Button1Mask is bit 8, and Button5Mask bit 12.
    return logical >= 1 && logical <= 5 && (logicalMask & (1u << (7 + logical)));
}

unsigned int DeviceButton(const std::vector<uint8_t>& deviceMapping, unsigned int raw)
{
    if (raw == 0)
        return 0;
    return raw <= deviceMapping.size() ? deviceMapping[raw - 1] : raw;
}

}  // namespace input
