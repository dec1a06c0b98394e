#include "input/x11/DeviceButtonMaps.h"

#include "input/x11/PointerMapping.h"

namespace input {

unsigned int DeviceButtonMaps::Button(uint16_t device, unsigned int raw) const
{
    static const std::vector<uint8_t> none;
    const auto known = maps_.find(device);
    return DeviceButton(known != maps_.end() ? known->second : none, raw);
}

}  // namespace input
