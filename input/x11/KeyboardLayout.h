// The keyboard layout of an X server, as far as the program needs it: which keys are K now, and
// whether an event tells of a new layout. Read through XKB, which knows every group of the
// layout; a server without XKB has its core mapping read instead, whose columns hold the first
// two groups.
#pragma once

#include <xcb/xcb.h>

#include <set>

struct xkb_context;

namespace input {

class KeyboardLayout {
public:
    // Sets XKB up on the connection and asks for its notifications of a new layout.
    explicit KeyboardLayout(xcb_connection_t* connection);
    ~KeyboardLayout();
    KeyboardLayout(const KeyboardLayout&) = delete;
    KeyboardLayout& operator=(const KeyboardLayout&) = delete;

    // Whether the event tells that the layout, or the keys it puts symbols on, changed. An
    // XKB-aware client hears of it through XKB's notifications, no longer the core MappingNotify.
    bool IsChange(const xcb_generic_event_t* event) const;
    // Asks the server for the layout it has now.
    std::set<int> KeycodesOfK();

private:
    std::set<int> CoreKeycodesOfK();

    xcb_connection_t* connection_;
    xkb_context* context_ = nullptr;
    int32_t device_ = -1;  // the core keyboard; -1 without XKB
    uint8_t xkbEventBase_ = 0;
};

}  // namespace input
