#include "input/x11/SystemCounters.h"

#include <cstdint>
#include <cstring>

namespace input {

xcb_sync_counter_t FindSystemCounter(const xcb_sync_list_system_counters_reply_t& list, std::string_view name)
{
    // After the 32-byte reply header, each entry: the counter (4 bytes), its resolution (8), the
    // length of its name (2), the name, and padding to a multiple of 4 bytes.
    constexpr size_t HeaderBytes = 32;
    constexpr size_t NameAt = 14;
    const auto* reply = reinterpret_cast<const uint8_t*>(&list);
    const uint8_t* end = reply + HeaderBytes + size_t(list.length) * 4;
    const uint8_t* entry = reply + HeaderBytes;
    for (uint32_t i = 0; i < list.counters_len && entry + NameAt <= end; ++i) {
        uint32_t counter = 0;
        uint16_t nameLength = 0;
        std::memcpy(&counter, entry, sizeof counter);
        std::memcpy(&nameLength, entry + 12, sizeof nameLength);
        if (entry + NameAt + nameLength > end)
            break;
        if (std::string_view(reinterpret_cast<const char*>(entry + NameAt), nameLength) == name)
            return counter;
        entry += (NameAt + nameLength + 3) & ~size_t(3);
    }
    return XCB_NONE;
}

}  // namespace input
