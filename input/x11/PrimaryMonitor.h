// The corner of the primary RandR monitor, from which the program counts its coordinates. Read at
// start-up, then asked anew whenever the server tells of a change of its screens, outputs or
// CRTCs, and at the start of every recording (monitors set with `xrandr --setmonitor` or removed
// with --delmonitor are told to no client); each answer is taken when it comes, so that no
// handler waits for the server.
#pragma once

#include "input/Input.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <optional>

namespace input {

class PrimaryMonitor {
public:
    // eventBase: RandR's first event, 0 when the server tells no monitors (the corner is then the
    // screen's).
    PrimaryMonitor(xcb_connection_t* connection, xcb_window_t root, int eventBase);
    // An answer still to come goes with the connection, which closes after this.
    ~PrimaryMonitor() = default;
    PrimaryMonitor(const PrimaryMonitor&) = delete;
    PrimaryMonitor& operator=(const PrimaryMonitor&) = delete;

    bool IsChange(const xcb_generic_event_t& event) const;
    // Asks for the monitors; an answer still to come is dropped.
    void Ask();
    // Takes the answer when it has come.
    void TakeAnswer();
    // Takes the answer asked for, waiting for it: for an answer the server has sent already.
    void WaitForAnswer();
    POINT Origin() const { return origin_; }

private:
    void Read(xcb_randr_get_monitors_reply_t* reply);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    int eventBase_;
    POINT origin_;
    std::optional<xcb_randr_get_monitors_cookie_t> asked_;
};

}  // namespace input
