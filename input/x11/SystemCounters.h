// The system counters an X server's SYNC extension lists, read from its ListSystemCounters reply.
#pragma once

#include <xcb/sync.h>

#include <string_view>

namespace input {

// The counter of that name; XCB_NONE when the reply lists none. The reply's entries are read
// by hand: libxcb's iterator steps over them by the size of its padded structure and misreads
// every name after the first.
xcb_sync_counter_t FindSystemCounter(const xcb_sync_list_system_counters_reply_t& list, std::string_view name);

}  // namespace input
