// Physical and logical pointer buttons. The pointer mapping (a desktop's left-handed setting,
// xmodmap's "pointer = 3 2 1") names, for each physical button, the logical button that
// applications see when it is pressed, 0 for none. Raw input events and XTest's fake presses
// name physical buttons; the state mask of a pointer query holds logical ones.
#pragma once

#include <cstdint>
#include <vector>

namespace input {

// Whether the physical button is down, by a pointer query's state mask; mapping[i] is the
// logical button of physical button i + 1. Buttons past the end of the mapping are their own
// logical ones; logical buttons past 5 have no place in the mask and never read as down.
bool PhysicalButtonDown(const std::vector<uint8_t>& mapping, unsigned int physical, uint16_t logicalMask);

}  // namespace input
