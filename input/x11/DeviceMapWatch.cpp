#include "input/x11/DeviceMapWatch.h"

#include <xcb/xcbext.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace input {
namespace {

std::vector<uint8_t> MappingOf(xcb_input_get_device_button_mapping_reply_t* reply)
{
    std::vector<uint8_t> mapping;
    if (reply) {
        const uint8_t* map = xcb_input_get_device_button_mapping_map(reply);
        mapping.assign(map, map + xcb_input_get_device_button_mapping_map_length(reply));
        std::free(reply);
    }
    return mapping;
}

}  // namespace

DeviceMapWatch::DeviceMapWatch(xcb_connection_t* connection, xcb_window_t root, int xiOpcode)
    : connection_(connection)
    , root_(root)
    , xiOpcode_(xiOpcode)
{
    if (const xcb_query_extension_reply_t* xi = xcb_get_extension_data(connection_, &xcb_input_id); xi && xi->present)
        xiFirstEvent_ = xi->first_event;
    struct {
        xcb_input_event_mask_t head;
        uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL, 1}, XCB_INPUT_XI_EVENT_MASK_HIERARCHY};
    xcb_input_xi_select_events(connection_, root_, 1, &mask.head);
    ReadAll();
}

void DeviceMapWatch::ReadAll()
{
    xcb_input_xi_query_device_reply_t* devices =
        xcb_input_xi_query_device_reply(connection_, xcb_input_xi_query_device(connection_, XCB_INPUT_DEVICE_ALL), nullptr);
    if (!devices)
        return;
    for (auto info = xcb_input_xi_query_device_infos_iterator(devices); info.rem > 0; xcb_input_xi_device_info_next(&info)) {
        if (info.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER) {
            HearMapping(info.data->deviceid);
            Ask(info.data->deviceid);
        }
    }
    std::free(devices);
    // At start-up the program waits for its desktop anyway: all answers in one round trip.
    for (const auto& [device, cookie] : asked_)
        maps_.Set(device, MappingOf(xcb_input_get_device_button_mapping_reply(connection_, cookie, nullptr)));
    asked_.clear();
}

void DeviceMapWatch::HearMapping(uint16_t device)
{
    const uint32_t eventClass = (uint32_t(device) << 8) | uint8_t(xiFirstEvent_ + XCB_INPUT_DEVICE_MAPPING_NOTIFY);
    xcb_input_select_extension_event(connection_, root_, 1, &eventClass);
}

void DeviceMapWatch::Ask(uint16_t device)
{
    if (auto asked = asked_.find(device); asked != asked_.end()) {
        xcb_discard_reply(connection_, asked->second.sequence);
        asked_.erase(asked);
    }
    asked_.emplace(device, xcb_input_get_device_button_mapping(connection_, device));
    xcb_flush(connection_);
}

bool DeviceMapWatch::Handle(const xcb_generic_event_t& event)
{
    const int type = event.response_type & 0x7f;
    if (xiFirstEvent_ && type == uint8_t(xiFirstEvent_ + XCB_INPUT_DEVICE_MAPPING_NOTIFY)) {
        const auto& changed = reinterpret_cast<const xcb_input_device_mapping_notify_event_t&>(event);
        if (changed.request == XCB_MAPPING_POINTER)
            Ask(changed.device_id);
        return true;
    }
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if (type != XCB_GE_GENERIC || generic.extension != xiOpcode_ || generic.event_type != XCB_INPUT_HIERARCHY)
        return false;
    Hierarchy(reinterpret_cast<const xcb_input_hierarchy_event_t&>(event));
    return true;
}

void DeviceMapWatch::Hierarchy(const xcb_input_hierarchy_event_t& event)
{
    constexpr int Changes = XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED | XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED |
                            XCB_INPUT_HIERARCHY_MASK_SLAVE_ATTACHED;
    for (auto info = xcb_input_hierarchy_infos_iterator(&event); info.rem > 0; xcb_input_hierarchy_info_next(&info)) {
        const uint16_t device = info.data->deviceid;
        if (!(info.data->flags & Changes))
            continue;
        if (info.data->flags & XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED) {
            maps_.Forget(device);
            continue;
        }
        if (info.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER && (info.data->flags & XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED))
            HearMapping(device);
        // A new device with the id of one gone has none of its map.
        if (info.data->flags & XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED)
            maps_.Forget(device);
        Ask(device);
    }
}

void DeviceMapWatch::TakeAnswers()
{
    for (auto asked = asked_.begin(); asked != asked_.end();) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(connection_, asked->second.sequence, &reply, &error)) {
            ++asked;
            continue;
        }
        std::free(error);
        // A device gone meanwhile answers with an error: it has no map.
        if (reply)
            maps_.Set(asked->first, MappingOf(static_cast<xcb_input_get_device_button_mapping_reply_t*>(reply)));
        else
            maps_.Forget(asked->first);
        asked = asked_.erase(asked);
    }
}

}  // namespace input
