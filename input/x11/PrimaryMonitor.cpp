#include "input/x11/PrimaryMonitor.h"

#include <xcb/xcbext.h>

#include <cstdlib>

namespace input {

PrimaryMonitor::PrimaryMonitor(xcb_connection_t* connection, xcb_window_t root, int eventBase)
    : connection_(connection)
    , root_(root)
    , eventBase_(eventBase)
{
    if (!eventBase_)
        return;
    xcb_randr_select_input(connection_, root_,
                           XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE | XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                               XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    // At start-up the program waits for its desktop anyway.
    Read(xcb_randr_get_monitors_reply(connection_, xcb_randr_get_monitors(connection_, root_, 1), nullptr));
}

bool PrimaryMonitor::IsChange(const xcb_generic_event_t& event) const
{
    const int type = event.response_type & 0x7f;
    return eventBase_ && (type == eventBase_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY || type == eventBase_ + XCB_RANDR_NOTIFY);
}

void PrimaryMonitor::Ask()
{
    if (!eventBase_)
        return;
    if (asked_)
        xcb_discard_reply(connection_, asked_->sequence);
    asked_ = xcb_randr_get_monitors(connection_, root_, 1);
}

void PrimaryMonitor::TakeAnswer()
{
    if (!asked_)
        return;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection_, asked_->sequence, &reply, &error))
        return;
    asked_.reset();
    std::free(error);
    Read(static_cast<xcb_randr_get_monitors_reply_t*>(reply));
}

void PrimaryMonitor::WaitForAnswer()
{
    if (!asked_)
        return;
    const xcb_randr_get_monitors_cookie_t cookie = *asked_;
    asked_.reset();
    Read(xcb_randr_get_monitors_reply(connection_, cookie, nullptr));
}

void PrimaryMonitor::Read(xcb_randr_get_monitors_reply_t* reply)
{
    if (!reply)
        return;
    // The primary monitor; without one, the first.
    origin_ = {};
    bool first = true;
    for (auto monitor = xcb_randr_get_monitors_monitors_iterator(reply); monitor.rem > 0;
         xcb_randr_monitor_info_next(&monitor)) {
        if (monitor.data->primary || first)
            origin_ = {monitor.data->x, monitor.data->y};
        if (monitor.data->primary)
            break;
        first = false;
    }
    std::free(reply);
}

}  // namespace input
