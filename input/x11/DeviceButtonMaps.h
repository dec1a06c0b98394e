// The pointer devices' own button mappings (`xinput set-button-map`), applied before the core
// pointer mapping: which button a raw event of a device's button gives the core mapping. A
// device's map is known from the server's answer to the question of it; a device whose map is not
// known (yet) hands its buttons on unchanged, as one without a map of its own does.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace input {

class DeviceButtonMaps {
public:
    // mapping[i] is what the device's button i + 1 gives the core mapping.
    void Set(uint16_t device, std::vector<uint8_t> mapping) { maps_[device] = std::move(mapping); }
    void Forget(uint16_t device) { maps_.erase(device); }
    void Clear() { maps_.clear(); }
    // The button raw button `raw` of the device gives the core mapping; 0 when its map disables it.
    unsigned int Button(uint16_t device, unsigned int raw) const;

private:
    std::map<uint16_t, std::vector<uint8_t>> maps_;
};

}  // namespace input
