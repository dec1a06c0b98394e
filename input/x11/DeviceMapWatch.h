// Keeps the pointer devices' own button mappings (input/x11/DeviceButtonMaps.h) up to date from
// the server's events, while the program is idle as while it records: all of them are read at
// start-up; a device's map changed later (a settings daemon, `xinput set-button-map`) is told by
// XI's DeviceMappingNotify, never by the core MappingNotify, and a pointer plugged in (or one
// whose id a new device reuses) by XI's HierarchyChanged. Each is asked for again then, and the
// answer taken when it comes: until then the device's map is the one it had.
#pragma once

#include "input/x11/DeviceButtonMaps.h"

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <map>

namespace input {

class DeviceMapWatch {
public:
    DeviceMapWatch(xcb_connection_t* connection, xcb_window_t root, int xiOpcode);
    // An answer still to come goes with the connection, which closes after this.
    ~DeviceMapWatch() = default;
    DeviceMapWatch(const DeviceMapWatch&) = delete;
    DeviceMapWatch& operator=(const DeviceMapWatch&) = delete;

    // Handles the event when it tells of a device's map; false when it is none of its.
    bool Handle(const xcb_generic_event_t& event);
    // Takes the answers that have come.
    void TakeAnswers();
    const DeviceButtonMaps& Maps() const { return maps_; }

private:
    void ReadAll();
    void HearMapping(uint16_t device);
    void Ask(uint16_t device);
    void Hierarchy(const xcb_input_hierarchy_event_t& event);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    int xiOpcode_;
    // XI's first event number; its DeviceMappingNotify is this plus XCB_INPUT_DEVICE_MAPPING_NOTIFY.
    uint8_t xiFirstEvent_ = 0;
    DeviceButtonMaps maps_;
    std::map<uint16_t, xcb_input_get_device_button_mapping_cookie_t> asked_;
};

}  // namespace input
