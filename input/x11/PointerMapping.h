// Physical and logical pointer buttons. The pointer mapping (a desktop's left-handed setting,
// xmodmap's "pointer = 3 2 1") names, for each physical button, the logical button that
// applications see when it is pressed, 0 for none. Raw input events and XTest's fake presses
// name physical buttons; the state mask of a pointer query holds logical ones.
//
// A pointer device can have a mapping of its own besides (`xinput set-button-map`), applied
// before the core one: a raw event names the device's button before either. The program names a
// button as the device hands it to the core mapping, which is what the query's state reads back
// to, and what a press made through XTest (whose device has no mapping of its own) replays as.
#pragma once

#include <cstdint>
#include <vector>

namespace input {

// Whether the physical button is down, by a pointer query's state mask; mapping[i] is the
// logical button of physical button i + 1. Buttons past the end of the mapping are their own
// logical ones; logical buttons past 5 have no place in the mask and never read as down.
bool PhysicalButtonDown(const std::vector<uint8_t>& mapping, unsigned int physical, uint16_t logicalMask);

// The button a raw event's button of a device gives the core mapping, through that device's own
// mapping (deviceMapping[i] for its button i + 1; buttons past its end are their own); 0 when the
// device's mapping disables it.
unsigned int DeviceButton(const std::vector<uint8_t>& deviceMapping, unsigned int raw);

}  // namespace input
