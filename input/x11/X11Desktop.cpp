// The desktop of an X11 session. The pointer is read with QueryPointer and moved, and buttons
// pressed, through XTest, so that applications see real input. The key-state table is kept from
// XInput2 raw events, which the server sends to every client that asks, whatever window has the
// focus, without a grab of ours and (from XInput 2.1 on) during other programs' grabs; so a
// click or a tap of K that begins and ends between two queries is still seen. They are asked for
// only while the program listens (while it records): otherwise nothing typed or clicked
// elsewhere reaches it. A handler's questions are answered from one reading: one QueryPointer,
// whose round trip also brings in every raw event sent before it. Coordinates are translated by
// the origin of the primary RandR monitor, both ways, and follow monitor changes.
//
// Buttons are physical ones, as user32's VK_LBUTTON and MOUSEEVENTF_LEFTDOWN are: the left
// button is the one on the left of the mouse whatever the pointer mapping makes of it. Raw events
// and XTest name physical buttons; the query's state, logical ones, is read back through the
// pointer mapping. K is the key that types k in any group of the keyboard layout, read through
// XKB and again whenever the layout changes.
//
// Where the X server has the SYNC extension, the recorder's ticks come from its clock
// (input/x11/ServerClock.h): a tick's handler is answered from the reading the server took at
// that tick, and from the events that came in before it on the main connection.
//
// Xlib sets the connection up; what happens at every tick (the reading, its events, the moves
// and presses of playback) goes through XCB, which owns the event queue: Xlib would read the
// connection again after every reply and every flush, in vain, two system calls a tick.
#include "input/PlatformDesktop.h"

#include "input/KeyStateTable.h"
#include "input/ReadingHistory.h"
#include "input/x11/KeyboardLayout.h"
#include "input/x11/PointerMapping.h"
#include "input/x11/RandrVersion.h"
#include "input/ReadingClock.h"
#include "input/x11/ServerClock.h"
#include "input/x11/SharedMemory.h"
#include "input/x11/XInputVersion.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <xcb/xcb.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace input {
namespace {

constexpr unsigned int LeftButton = 1;
constexpr unsigned int RightButton = 3;

class X11Desktop final : public Desktop, private ReadingClock {
public:
    // randrEventBase: 0 when the server tells no monitors.
    X11Desktop(Display* display, int xiOpcode, bool rawEventsDuringGrabs, int randrEventBase,
               std::unique_ptr<ServerClock> clock);
    ~X11Desktop() override;

    ReadingClock* Clock() override { return clock_ ? this : nullptr; }

    bool CursorPos(POINT& point) override;
    bool MoveCursor(int32_t x, int32_t y) override;
    uint16_t KeyState(int virtualKey) override;
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override;
    void SetListening(bool listening) override;

    enum class Waiting { Queued, OnConnection };
    // Handles the events that have arrived: those that a reply's round trip has already brought
    // in, without reading the connection again; with Waiting::OnConnection those waiting on the
    // connection too, so that the server never holds a backlog for us.
    void Drain(Waiting waiting);
    int Socket() const { return xcb_get_file_descriptor(connection_); }

private:
    struct Reading {
        uint64_t stamp = 0;
        bool onScreen = false;
        int rootX = 0;
        int rootY = 0;
    };
    // The current handler's reading; the first question of a handler takes it.
    const Reading& Read();
    void ReadPrimaryOrigin();
    void FindKeyK();
    void ReadPointerMapping();
    // The pointer devices' own button mappings: all of them when listening starts, and a device
    // first heard of since then when it is. A device's map changed while listening (a settings
    // daemon, `xinput set-button-map`) is told by XI's DeviceMappingNotify, never by the core
    // MappingNotify: its cached map is dropped and asked for again, and the reply taken at the
    // device's next press, so that no event waits for a round trip.
    void ReadDeviceMappings();
    void HearDeviceMapping(uint16_t device);
    void AskDeviceMapping(uint16_t device);
    const std::vector<uint8_t>& DeviceMapping(uint16_t device);
    void RawKey(int keycode, bool press);
    // A press of the left or right button, at the server's time. Where the server's clock paces
    // the recording it belongs to the first reading taken at or after it: told at once when that
    // reading has been given and found the button up, dropped when it found it down (the
    // recorder saw that), and otherwise kept until that reading comes.
    void RawPress(bool left, uint32_t serverMs);
    void TellPresses(ReadingHistory::Presses presses);
    // The keys of K that the server's keymap has down now.
    std::set<int> DownKeycodesOfK();
    void FakeInput(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY);

    Display* display_;
    xcb_connection_t* connection_;
    Window root_;
    int xiOpcode_;
    // Without raw events during grabs, a release of K can go unseen: K is then read from the keymap.
    bool rawEventsDuringGrabs_;
    int randrEventBase_;
    POINT origin_;
    KeyboardLayout layout_;
    std::vector<uint8_t> pointerMapping_;
    std::map<uint16_t, std::vector<uint8_t>> deviceMappings_;
    std::map<uint16_t, xcb_input_get_device_button_mapping_cookie_t> askedMappings_;
    // XI's first event number; its DeviceMappingNotify is this plus XCB_INPUT_DEVICE_MAPPING_NOTIFY.
    uint8_t xiFirstEvent_ = 0;
    bool listening_ = false;
    std::set<int> keycodesOfK_;
    std::set<int> downKeycodesOfK_;
    KeyStateTable keys_;
    Reading reading_;

    // The recorder's clock; null without SYNC. Its reading of the tick that runs now waits here
    // for the tick's handler, which takes it once.
    void Start(std::function<void()> tick) override;
    void Stop() override { clock_->Stop(); }
    std::unique_ptr<ServerClock> clock_;
    std::optional<ServerClock::Reading> offered_;
    // The clock's readings given to the recorder, to order raw presses against.
    ReadingHistory given_;
};

X11Desktop* Opened = nullptr;

[[noreturn]] void LostServer()
{
    std::fprintf(stderr, "mivoro-toy: lost the connection to the X server\n");
    // Nothing can be shown or cleaned up on a server that is gone; end here, without a core.
    std::_Exit(1);
}

int OnIOError(Display*)
{
    LostServer();
}

QtMessageHandler QtHandler = nullptr;

// The toolkit notices the loss on its own connection and would say so in words of its own.
void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("The X11 connection broke")))
        LostServer();
    if (QtHandler)
        QtHandler(type, context, message);
}

X11Desktop::X11Desktop(Display* display, int xiOpcode, bool rawEventsDuringGrabs, int randrEventBase,
                       std::unique_ptr<ServerClock> clock)
    : display_(display)
    , connection_(XGetXCBConnection(display))
    , root_(DefaultRootWindow(display))
    , xiOpcode_(xiOpcode)
    , rawEventsDuringGrabs_(rawEventsDuringGrabs)
    , randrEventBase_(randrEventBase)
    , layout_(connection_)
    , clock_(std::move(clock))
{
    if (randrEventBase_) {
        XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
        ReadPrimaryOrigin();
    }
    ReadPointerMapping();
    FindKeyK();
    XFlush(display_);
    Opened = this;
}

X11Desktop::~X11Desktop()
{
    if (Opened == this)
        Opened = nullptr;
    clock_.reset();
    XCloseDisplay(display_);
}

void X11Desktop::Start(std::function<void()> tick)
{
    clock_->Start([this, tick = std::move(tick)](const ServerClock::Reading& reading) {
        offered_ = reading;
        tick();
        offered_.reset();
    });
}

void X11Desktop::ReadPrimaryOrigin()
{
    int count = 0;
    XRRMonitorInfo* monitors = XRRGetMonitors(display_, root_, True, &count);
    origin_ = {};
    for (int i = 0; i < count; ++i) {
        if (monitors[i].primary || i == 0)
            origin_ = {monitors[i].x, monitors[i].y};
        if (monitors[i].primary)
            break;
    }
    if (monitors)
        XRRFreeMonitors(monitors);
}

void X11Desktop::FindKeyK()
{
    keycodesOfK_ = layout_.KeycodesOfK();
    // A key that is no longer K no longer holds K down.
    for (auto down = downKeycodesOfK_.begin(); down != downKeycodesOfK_.end();)
        down = keycodesOfK_.count(*down) ? std::next(down) : downKeycodesOfK_.erase(down);
    keys_.SetDown(VK_K, !downKeycodesOfK_.empty());
}

void X11Desktop::ReadPointerMapping()
{
    pointerMapping_.clear();
    if (xcb_get_pointer_mapping_reply_t* mapping =
            xcb_get_pointer_mapping_reply(connection_, xcb_get_pointer_mapping(connection_), nullptr)) {
        const uint8_t* map = xcb_get_pointer_mapping_map(mapping);
        pointerMapping_.assign(map, map + xcb_get_pointer_mapping_map_length(mapping));
        std::free(mapping);
    }
}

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

void X11Desktop::ReadDeviceMappings()
{
    deviceMappings_.clear();
    for (const auto& [device, cookie] : askedMappings_)
        xcb_discard_reply(connection_, cookie.sequence);
    askedMappings_.clear();
    xcb_input_xi_query_device_reply_t* devices =
        xcb_input_xi_query_device_reply(connection_, xcb_input_xi_query_device(connection_, XCB_INPUT_DEVICE_ALL), nullptr);
    if (!devices)
        return;
    // Asked all at once: one round trip for every device.
    std::vector<std::pair<uint16_t, xcb_input_get_device_button_mapping_cookie_t>> asked;
    for (auto info = xcb_input_xi_query_device_infos_iterator(devices); info.rem > 0; xcb_input_xi_device_info_next(&info)) {
        if (info.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER)
            asked.emplace_back(info.data->deviceid, xcb_input_get_device_button_mapping(connection_, info.data->deviceid));
    }
    std::free(devices);
    for (const auto& [device, cookie] : asked) {
        deviceMappings_[device] = MappingOf(xcb_input_get_device_button_mapping_reply(connection_, cookie, nullptr));
        HearDeviceMapping(device);
    }
}

void X11Desktop::HearDeviceMapping(uint16_t device)
{
    if (const xcb_query_extension_reply_t* xi = xcb_get_extension_data(connection_, &xcb_input_id); xi && xi->present)
        xiFirstEvent_ = xi->first_event;
    const uint32_t eventClass = (uint32_t(device) << 8) | uint8_t(xiFirstEvent_ + XCB_INPUT_DEVICE_MAPPING_NOTIFY);
    xcb_input_select_extension_event(connection_, root_, 1, &eventClass);
}

void X11Desktop::AskDeviceMapping(uint16_t device)
{
    deviceMappings_.erase(device);
    if (auto asked = askedMappings_.find(device); asked != askedMappings_.end()) {
        xcb_discard_reply(connection_, asked->second.sequence);
        askedMappings_.erase(asked);
    }
    if (!listening_)
        return;
    askedMappings_.emplace(device, xcb_input_get_device_button_mapping(connection_, device));
    xcb_flush(connection_);
}

const std::vector<uint8_t>& X11Desktop::DeviceMapping(uint16_t device)
{
    auto known = deviceMappings_.find(device);
    if (known == deviceMappings_.end()) {
        auto asked = askedMappings_.find(device);
        const xcb_input_get_device_button_mapping_cookie_t cookie =
            asked != askedMappings_.end() ? asked->second : xcb_input_get_device_button_mapping(connection_, device);
        if (asked != askedMappings_.end())
            askedMappings_.erase(asked);
        known = deviceMappings_.emplace(device, MappingOf(xcb_input_get_device_button_mapping_reply(connection_, cookie, nullptr)))
                    .first;
    }
    return known->second;
}

void X11Desktop::SetListening(bool listening)
{
    if (listening == listening_)
        return;
    listening_ = listening;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    unsigned char hierarchyBits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask masks[] = {{XIAllMasterDevices, sizeof bits, bits}, {XIAllDevices, sizeof hierarchyBits, hierarchyBits}};
    if (listening) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        // A pointer plugged in, or one whose id a new device reuses: its map is read anew.
        XISetMask(hierarchyBits, XI_HierarchyChanged);
    }
    // An empty mask asks for none.
    XISelectEvents(display_, root_, masks, 2);
    XFlush(display_);
    // Unheard, a release would leave K down for good: from now on K is down as the keyboard is,
    // and then as raw events tell.
    downKeycodesOfK_ = listening ? DownKeycodesOfK() : std::set<int>();
    keys_.SetDown(VK_K, !downKeycodesOfK_.empty());
    if (listening) {
        ReadDeviceMappings();
        given_.Clear();
        // Monitors set with `xrandr --setmonitor` or removed with --delmonitor are told to no
        // client: the primary one's corner is read again for every recording.
        if (randrEventBase_)
            ReadPrimaryOrigin();
    }
}

void X11Desktop::RawPress(bool left, uint32_t serverMs)
{
    if (!clock_ || given_.Pressed(serverMs, left) == ReadingHistory::Press::News)
        keys_.Press(left ? VK_LBUTTON : VK_RBUTTON);
}

void X11Desktop::TellPresses(ReadingHistory::Presses presses)
{
    if (presses.left)
        keys_.Press(VK_LBUTTON);
    if (presses.right)
        keys_.Press(VK_RBUTTON);
}

void X11Desktop::RawKey(int keycode, bool press)
{
    // Of all keys typed on the desktop only K is kept, and only as down, up or "was pressed".
    if (!keycodesOfK_.count(keycode))
        return;
    if (press) {
        downKeycodesOfK_.insert(keycode);
        keys_.Press(VK_K);
    } else {
        downKeycodesOfK_.erase(keycode);
        keys_.SetDown(VK_K, !downKeycodesOfK_.empty());
    }
}

void X11Desktop::Drain(Waiting waiting)
{
    for (;;) {
        xcb_generic_event_t* event = waiting == Waiting::OnConnection ? xcb_poll_for_event(connection_)
                                                                      : xcb_poll_for_queued_event(connection_);
        if (!event)
            break;
        const int type = event->response_type & 0x7f;
        if (randrEventBase_ && (type == randrEventBase_ + RRScreenChangeNotify || type == randrEventBase_ + RRNotify)) {
            ReadPrimaryOrigin();
        } else if (layout_.IsChange(event)) {
            FindKeyK();
        } else if (type == XCB_MAPPING_NOTIFY) {
            if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_POINTER)
                ReadPointerMapping();
        } else if (xiFirstEvent_ && type == uint8_t(xiFirstEvent_ + XCB_INPUT_DEVICE_MAPPING_NOTIFY)) {
            const auto* changed = reinterpret_cast<const xcb_input_device_mapping_notify_event_t*>(event);
            if (changed->request == XCB_MAPPING_POINTER)
                AskDeviceMapping(changed->device_id);
        } else if (type == XCB_GE_GENERIC && reinterpret_cast<xcb_ge_generic_event_t*>(event)->extension == xiOpcode_ &&
                   reinterpret_cast<const xcb_input_hierarchy_event_t*>(event)->event_type == XCB_INPUT_HIERARCHY) {
            const auto* hierarchy = reinterpret_cast<const xcb_input_hierarchy_event_t*>(event);
            for (auto info = xcb_input_hierarchy_infos_iterator(hierarchy); info.rem > 0; xcb_input_hierarchy_info_next(&info)) {
                if (info.data->flags & (XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED | XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED |
                                        XCB_INPUT_HIERARCHY_MASK_SLAVE_ATTACHED)) {
                    if (info.data->flags & XCB_INPUT_HIERARCHY_MASK_SLAVE_REMOVED)
                        deviceMappings_.erase(info.data->deviceid);
                    else
                        AskDeviceMapping(info.data->deviceid);
                    if (info.data->type == XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER &&
                        (info.data->flags & XCB_INPUT_HIERARCHY_MASK_SLAVE_ADDED))
                        HearDeviceMapping(info.data->deviceid);
                }
            }
        } else if (type == XCB_GE_GENERIC && reinterpret_cast<xcb_ge_generic_event_t*>(event)->extension == xiOpcode_ &&
                   listening_) {
            // (Raw events still on their way when the program stopped listening go unheard.)
            // The raw events of buttons and keys share one layout.
            const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
            switch (raw->event_type) {
            case XCB_INPUT_RAW_BUTTON_PRESS: {
                // Named as the pointer query's state names it: through the device's own mapping.
                const unsigned int button = DeviceButton(DeviceMapping(raw->sourceid), raw->detail);
                if (button == LeftButton || button == RightButton)
                    RawPress(button == LeftButton, raw->time);
                break;
            }
            case XCB_INPUT_RAW_KEY_PRESS: RawKey(static_cast<int>(raw->detail), true); break;
            case XCB_INPUT_RAW_KEY_RELEASE: RawKey(static_cast<int>(raw->detail), false); break;
            default: break;
            }
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_))
        LostServer();
}

const X11Desktop::Reading& X11Desktop::Read()
{
    const uint64_t stamp = HandlerStamp();
    if (stamp != 0 && reading_.stamp == stamp)
        return reading_;
    uint16_t buttons = 0;
    std::optional<int64_t> tickMs;
    if (offered_) {
        // The server took this reading at the tick. The events it sent before came in on the
        // main connection and were handled as they came: the presses first, then the state they
        // left. Presses are ordered against the readings by the server's time (RawPress).
        reading_.onScreen = offered_->onScreen;
        reading_.rootX = offered_->rootX;
        reading_.rootY = offered_->rootY;
        buttons = offered_->buttons;
        tickMs = offered_->serverMs;
        offered_.reset();
        Drain(Waiting::Queued);
    } else {
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
        reading_.onScreen = pointer && pointer->same_screen;
        if (pointer) {
            reading_.rootX = pointer->root_x;
            reading_.rootY = pointer->root_y;
            buttons = pointer->mask;
            std::free(pointer);
        }
        // The reply came after every event sent before it, and those are queued by now.
        Drain(Waiting::Queued);
        TellPresses(given_.TakeWaiting());
    }
    reading_.stamp = stamp;
    const bool leftDown = PhysicalButtonDown(pointerMapping_, LeftButton, buttons);
    const bool rightDown = PhysicalButtonDown(pointerMapping_, RightButton, buttons);
    // The presses first, then the state they left.
    if (tickMs)
        TellPresses(given_.Given(uint32_t(*tickMs), leftDown, rightDown));
    keys_.SetDown(VK_LBUTTON, leftDown);
    keys_.SetDown(VK_RBUTTON, rightDown);
    if (!rawEventsDuringGrabs_)
        keys_.SetDown(VK_K, !DownKeycodesOfK().empty());
    return reading_;
}

std::set<int> X11Desktop::DownKeycodesOfK()
{
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr);
    std::set<int> down;
    for (int keycode : keycodesOfK_) {
        if (keymap && (keymap->keys[keycode / 8] & (1 << (keycode % 8))))
            down.insert(keycode);
    }
    std::free(keymap);
    Drain(Waiting::Queued);
    return down;
}

void X11Desktop::FakeInput(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
    // No root window: the screen the pointer is on, as XTestFakeMotionEvent's screen -1.
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, XCB_NONE, rootX, rootY, XCB_NONE);
    if (xcb_flush(connection_) <= 0)
        LostServer();
}

bool X11Desktop::CursorPos(POINT& point)
{
    const Reading& reading = Read();
    point = {reading.rootX - origin_.x, reading.rootY - origin_.y};
    return reading.onScreen;
}

bool X11Desktop::MoveCursor(int32_t x, int32_t y)
{
    // X11 root coordinates are 16-bit: farther than that the pointer goes to the screen's edge.
    auto root = [](int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); };
    FakeInput(XCB_MOTION_NOTIFY, 0, root(int64_t(x) + origin_.x), root(int64_t(y) + origin_.y));
    return true;
}

uint16_t X11Desktop::KeyState(int virtualKey)
{
    if (virtualKey != VK_LBUTTON && virtualKey != VK_RBUTTON && virtualKey != VK_K)
        return 0;
    Read();
    return keys_.Query(virtualKey);
}

void X11Desktop::ButtonEvent(uint32_t flags, int32_t, int32_t, uint32_t, uintptr_t)
{
    unsigned int button = 0;
    bool press = false;
    switch (flags) {
    case MOUSEEVENTF_LEFTDOWN: button = LeftButton; press = true; break;
    case MOUSEEVENTF_LEFTUP: button = LeftButton; break;
    case MOUSEEVENTF_RIGHTDOWN: button = RightButton; press = true; break;
    case MOUSEEVENTF_RIGHTUP: button = RightButton; break;
    default: return;
    }
    FakeInput(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, static_cast<uint8_t>(button), 0, 0);
}

// Once the event loop exists, events are read as they arrive, also while nothing is recorded.
void WatchConnection()
{
    if (!Opened)
        return;
    QtHandler = qInstallMessageHandler(OnQtMessage);
    // The toolkit installs its own handler for Xlib's fatal errors as it connects; ours goes
    // back in once it has.
    QTimer::singleShot(0, [] { XSetIOErrorHandler(OnIOError); });
    auto* notifier = new QSocketNotifier(Opened->Socket(), QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        if (Opened)
            Opened->Drain(X11Desktop::Waiting::OnConnection);
    });
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(WatchConnection)

std::unique_ptr<Desktop> OpenPlatformDesktop(std::string& error)
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (wayland && *wayland) {
        std::fprintf(stderr, "mivoro-toy: running on X11 through XWayland; only X11 windows can be recorded and replayed here\n");
    }
    // The toolkit must use the same X server as the input, whatever the session prefers.
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = "needs an X11 display, and DISPLAY is not set";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = std::string("needs an X11 display, and cannot open ") + name;
        return nullptr;
    }
    // The toolkit connects the same way as this connection did, after it.
    ChooseToolkitSharedMemory(DescriptorsReachServer(XGetXCBConnection(display)));
    XSetEventQueueOwner(display, XCBOwnsEventQueue);
    int opcode = 0;
    int eventBase = 0;
    int errorBase = 0;
    // The server answers with the highest version it has, up to the one announced.
    int major = AnnouncedXInputMajor;
    int minor = AnnouncedXInputMinor;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &eventBase, &errorBase) ||
        XIQueryVersion(display, &major, &minor) != Success || major < 2) {
        XCloseDisplay(display);
        error = "needs the XInput 2 extension of the X server";
        return nullptr;
    }
    const std::string shortfall = XInputShortfall(major, minor);
    if (!shortfall.empty())
        std::fprintf(stderr, "mivoro-toy: %s\n", shortfall.c_str());
    int xtestEvent = 0;
    int xtestError = 0;
    int xtestMajor = 0;
    int xtestMinor = 0;
    if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &xtestMajor, &xtestMinor)) {
        XCloseDisplay(display);
        error = "needs the XTEST extension of the X server";
        return nullptr;
    }
    int randrEventBase = 0;
    int randrErrorBase = 0;
    const bool randr = XRRQueryExtension(display, &randrEventBase, &randrErrorBase);
    // The library announces the version it was built for; the server answers with the highest
    // it has up to that one.
    int randrMajor = 0;
    int randrMinor = 0;
    if (!randr || !XRRQueryVersion(display, &randrMajor, &randrMinor))
        randrMajor = randrMinor = 0;
    if (!HasMonitors(randr, randrMajor, randrMinor)) {
        std::fprintf(stderr, "mivoro-toy: %s\n", RandrShortfall(randr, randrMajor, randrMinor).c_str());
        randrEventBase = 0;
    }
    XSetIOErrorHandler(OnIOError);
    std::string noClock;
    std::unique_ptr<ServerClock> clock = ServerClock::Open(nullptr, LostServer, noClock);
    if (!clock) {
        std::fprintf(stderr, "mivoro-toy: %s; recording is paced by a timer, which misses positions on a display that answers late\n",
                     noClock.c_str());
    }
    return std::make_unique<X11Desktop>(display, opcode, RawEventsDuringGrabs(major, minor), randrEventBase, std::move(clock));
}

}  // namespace input
