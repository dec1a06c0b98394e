#include "input/x11/KeyboardLayout.h"

#include "input/x11/KeysOfK.h"

#include <X11/keysym.h>
// XCB's XKB header names a member "explicit", a word C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>

namespace input {

KeyboardLayout::KeyboardLayout(xcb_connection_t* connection)
    : connection_(connection)
{
    uint8_t errorBase = 0;
    if (!xkb_x11_setup_xkb_extension(connection_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEventBase_, &errorBase))
        return;
    device_ = xkb_x11_get_core_keyboard_device_id(connection_);
    context_ = xkb_context_new(
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (device_ < 0 || !context_) {
        device_ = -1;
        return;
    }
    // A keyboard of another layout coming in, and a new layout set on the keyboard there is.
    const uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    const uint16_t parts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS;
    const xcb_xkb_select_events_details_t none{};
    xcb_xkb_select_events_aux(connection_, static_cast<xcb_xkb_device_spec_t>(device_), events, 0, events, parts, parts,
                              &none);
}

KeyboardLayout::~KeyboardLayout()
{
    if (context_)
        xkb_context_unref(context_);
}

bool KeyboardLayout::IsChange(const xcb_generic_event_t* event) const
{
    const int type = event->response_type & 0x7f;
    if (device_ < 0)
        return type == XCB_MAPPING_NOTIFY &&
               reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_KEYBOARD;
    if (type != xkbEventBase_)
        return false;
    // XKB's events share one code and tell themselves apart in their second byte.
    const uint8_t xkbType = reinterpret_cast<const uint8_t*>(event)[1];
    return xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
}

std::set<int> KeyboardLayout::KeycodesOfK()
{
    if (device_ < 0)
        return CoreKeycodesOfK();
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context_, connection_, device_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A keymap that cannot be read whole still has its first groups in the core mapping.
    if (!keymap)
        return CoreKeycodesOfK();
    std::set<int> keycodes = input::KeycodesOfK(keymap);
    xkb_keymap_unref(keymap);
    return keycodes;
}

std::set<int> KeyboardLayout::CoreKeycodesOfK()
{
    // Asked of the server each time: Xlib's own copy of the mapping is not kept up to date while
    // XCB owns the events.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    std::set<int> keycodes;
    if (xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, static_cast<uint8_t>(count)), nullptr)) {
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perKeycode = mapping->keysyms_per_keycode;
        for (int i = 0; i < count * perKeycode; ++i) {
            if (keysyms[i] == XK_k || keysyms[i] == XK_K)
                keycodes.insert(first + i / perKeycode);
        }
        std::free(mapping);
    }
    return keycodes;
}

}  // namespace input
