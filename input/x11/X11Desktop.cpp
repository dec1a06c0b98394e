// The desktop of an X11 session. The pointer is read with QueryPointer and moved, and buttons
// pressed, through XTest, so that applications see real input. The key-state table is kept from
// XInput2 raw events, which the server sends to every client that asks, whatever window has the
// focus, without a grab of ours and (from XInput 2.1 on) during other programs' grabs; so a
// click or a tap of K that begins and ends between two readings is still seen. They are asked for
// only while the program listens (while it records): otherwise nothing typed or clicked
// elsewhere reaches it. A handler's questions are answered from one reading. Coordinates are
// translated by the origin of the primary RandR monitor, both ways, and follow monitor changes.
//
// Buttons are physical ones, as user32's VK_LBUTTON and MOUSEEVENTF_LEFTDOWN are: the left
// button is the one on the left of the mouse whatever the pointer mapping makes of it. Raw events
// and XTest name physical buttons; the query's state, logical ones, is read back through the
// pointer mapping.
//
// Where the X server has the SYNC extension, the recorder's ticks come from its clock
// (input/x11/ServerClock.h), whose connection carries the raw events too: a press is told before
// the first reading taken after it, and belongs to that tick. Without it a timer paces the
// recording, every reading is a round trip on this connection, and the raw events come here.
//
// Where the server's clock paces the recording, nothing a click on "Jdi" or "Zastav jdění" does
// waits for the server on this thread, nor does an event's handler, but for a new keyboard layout
// (libxkbcommon reads it in one go): the monitors, the pointer's and the devices' button mappings
// are asked for when they change and taken when the answer comes.
//
// Xlib sets the connection up; what happens at every tick goes through XCB, which owns the event
// queue: Xlib would read the connection again after every reply and every flush, in vain.
#include "input/PlatformDesktop.h"

#include "input/KeyStateTable.h"
#include "input/ReadingClock.h"
#include "input/x11/Connection.h"
#include "input/x11/DeviceMapWatch.h"
#include "input/x11/KeyK.h"
#include "input/x11/PointerMapping.h"
#include "input/x11/PressesOnScreen.h"
#include "input/x11/PrimaryMonitor.h"
#include "input/x11/ServerClock.h"
#include "input/x11/StreamOrder.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace input {
namespace {

constexpr unsigned int LeftButton = 1;
constexpr unsigned int RightButton = 3;

class X11Desktop final : public Desktop, private ReadingClock, private ServerClock::Listener {
public:
    X11Desktop(const Connection& connection, std::unique_ptr<ServerClock> clock);
    ~X11Desktop() override;

    ReadingClock* Clock() override { return clock_ ? this : nullptr; }

    bool CursorPos(POINT& point) override;
    bool MoveCursor(int32_t x, int32_t y) override;
    uint16_t KeyState(int virtualKey) override;
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override;
    void SetListening(bool listening) override;

    // Handles the events that have come on the connection and the answers among them; with
    // readSocket, those still waiting on the socket too, so that the server never holds a backlog
    // for us.
    void Drain(bool readSocket);

private:
    struct Reading {
        uint64_t stamp = 0;
        bool onScreen = false;
        int rootX = 0;
        int rootY = 0;
    };
    // The current handler's reading; the first question of a handler takes it.
    const Reading& Read();
    void ReadHere();
    void Handle(const xcb_generic_event_t& event);
    void TakeAnswers();
    void AskPointerMapping();
    // What a reading found of the buttons, after the presses heard before it.
    void TellButtons(bool onScreen, uint16_t buttons);
    // Without the server's clock, raw input comes on this connection.
    void ListenHere(bool listening);
    void FakeInput(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY);
    // Whether playback last found the pointer on another X screen, where XTest's motion leaves
    // it. Asked every few moves, and the answer taken at a later one: no move waits for it.
    bool PointerElsewhere();

    // The clock's connection tells these in the order the server made them.
    void Heard(const xcb_generic_event_t& event) override;
    void KeysDown(const xcb_query_keymap_reply_t& keymap) override { k_.KeysDown(keymap.keys); }
    void Tick(const ServerClock::Reading& reading) override;

    // The recorder's clock; the tick that runs now offers its reading to its handler.
    void Start(std::function<void()> tick) override;
    void Stop() override { clock_->Stop(); }

    Display* display_;
    xcb_connection_t* connection_;
    xcb_window_t root_;
    int xiOpcode_;
    // Without raw events during grabs, a release of K can go unseen: K is then read from the keymap.
    bool rawEventsDuringGrabs_;
    KeyStateTable keys_;
    PrimaryMonitor monitor_;
    DeviceMapWatch deviceMaps_;
    KeyK k_;
    std::vector<uint8_t> pointerMapping_;
    std::optional<xcb_get_pointer_mapping_cookie_t> askedPointerMapping_;
    PressesOnScreen leftOnScreen_;
    PressesOnScreen rightOnScreen_;
    // Raw presses heard since the last reading.
    bool leftPressed_ = false;
    bool rightPressed_ = false;
    bool listening_ = false;
    // Without the server's clock: the request that selected the raw events of this listening.
    uint32_t listenedFrom_ = 0;
    // The monitors asked for as listening started: the recording's first reading waits for them.
    bool monitorsForStart_ = false;
    Reading reading_;
    std::unique_ptr<ServerClock> clock_;
    std::function<void()> tick_;
    std::optional<ServerClock::Reading> offered_;
    std::optional<xcb_query_pointer_cookie_t> askedWhere_;
    int movesSinceAsked_ = 0;
};

X11Desktop* Opened = nullptr;

std::vector<uint8_t> PointerMappingOf(xcb_get_pointer_mapping_reply_t* reply)
{
    std::vector<uint8_t> mapping;
    if (reply) {
        const uint8_t* map = xcb_get_pointer_mapping_map(reply);
        mapping.assign(map, map + xcb_get_pointer_mapping_map_length(reply));
        std::free(reply);
    }
    return mapping;
}

X11Desktop::X11Desktop(const Connection& connection, std::unique_ptr<ServerClock> clock)
    : display_(connection.display)
    , connection_(XGetXCBConnection(connection.display))
    , root_(DefaultRootWindow(connection.display))
    , xiOpcode_(connection.xiOpcode)
    , rawEventsDuringGrabs_(connection.rawEventsDuringGrabs)
    , monitor_(connection_, root_, connection.randrEventBase)
    , deviceMaps_(connection_, root_, connection.xiOpcode)
    , k_(connection_, keys_)
    , pointerMapping_(PointerMappingOf(
          xcb_get_pointer_mapping_reply(connection_, xcb_get_pointer_mapping(connection_), nullptr)))
    , clock_(std::move(clock))
{
    if (clock_)
        clock_->SetListener(this);
    xcb_flush(connection_);
    Opened = this;
}

X11Desktop::~X11Desktop()
{
    if (Opened == this)
        Opened = nullptr;
    if (askedPointerMapping_)
        xcb_discard_reply(connection_, askedPointerMapping_->sequence);
    if (askedWhere_)
        xcb_discard_reply(connection_, askedWhere_->sequence);
    clock_.reset();
    XCloseDisplay(display_);
}

void X11Desktop::Start(std::function<void()> tick)
{
    tick_ = std::move(tick);
    clock_->Start();
}

void X11Desktop::Tick(const ServerClock::Reading& reading)
{
    if (monitorsForStart_) {
        // Asked on this connection as the recording started, and answered with the clock's first
        // question: it is here, or a moment away.
        monitorsForStart_ = false;
        monitor_.WaitForAnswer();
    }
    // Taking an answer reads the socket: the events read with it are handled too.
    Drain(false);
    TellButtons(reading.onScreen, reading.buttons);
    offered_ = reading;
    if (tick_)
        tick_();
    offered_.reset();
}

void X11Desktop::SetListening(bool listening)
{
    if (listening == listening_)
        return;
    listening_ = listening;
    leftPressed_ = rightPressed_ = false;
    if (listening) {
        monitor_.Ask();
        monitorsForStart_ = clock_ != nullptr;
    }
    if (clock_)
        clock_->Listen(listening);
    else
        ListenHere(listening);
    // Unheard, a release would leave K down for good.
    if (!listening)
        k_.NoLongerHeard();
    if (xcb_flush(connection_) <= 0)
        LostServer();
}

void X11Desktop::ListenHere(bool listening)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask = {XIAllMasterDevices, sizeof bits, bits};
    if (listening) {
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
    }
    // An empty mask asks for none.
    const unsigned long selected = NextRequest(display_);
    XISelectEvents(display_, root_, &mask, 1);
    if (!listening)
        return;
    listenedFrom_ = static_cast<uint32_t>(selected);
    // From now on K is down as the keyboard has it, and then as raw events tell. Every reading
    // is a round trip here anyway.
    if (xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr)) {
        k_.KeysDown(keymap->keys);
        std::free(keymap);
    }
}

void X11Desktop::Heard(const xcb_generic_event_t& event)
{
    // (Raw events still on their way when the program stopped listening go unheard.)
    if (!listening_)
        return;
    // The raw events of buttons and keys share one layout.
    const auto& raw = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    switch (raw.event_type) {
    case XCB_INPUT_RAW_BUTTON_PRESS: {
        deviceMaps_.TakeAnswers();
        // Named as the pointer query's state names it: through the device's own mapping.
        const unsigned int button = deviceMaps_.Maps().Button(raw.sourceid, raw.detail);
        leftPressed_ = leftPressed_ || button == LeftButton;
        rightPressed_ = rightPressed_ || button == RightButton;
        break;
    }
    case XCB_INPUT_RAW_KEY_PRESS: k_.Heard(static_cast<int>(raw.detail), true); break;
    case XCB_INPUT_RAW_KEY_RELEASE: k_.Heard(static_cast<int>(raw.detail), false); break;
    default: break;
    }
}

void X11Desktop::TellButtons(bool onScreen, uint16_t buttons)
{
    auto tell = [this, onScreen, buttons](int virtualKey, unsigned int button, bool& pressed, PressesOnScreen& screen) {
        const PressesOnScreen::Told told = screen.Read(onScreen, PhysicalButtonDown(pointerMapping_, button, buttons), pressed);
        pressed = false;
        // The press first, then the state it left.
        if (told.pressed)
            keys_.Press(virtualKey);
        keys_.SetDown(virtualKey, told.down);
    };
    tell(VK_LBUTTON, LeftButton, leftPressed_, leftOnScreen_);
    tell(VK_RBUTTON, RightButton, rightPressed_, rightOnScreen_);
}

void X11Desktop::Handle(const xcb_generic_event_t& event)
{
    const int type = event.response_type & 0x7f;
    if (monitor_.IsChange(event)) {
        monitor_.Ask();
    } else if (k_.IsLayoutChange(event)) {
        k_.LayoutChanged();
    } else if (type == XCB_MAPPING_NOTIFY) {
        if (reinterpret_cast<const xcb_mapping_notify_event_t&>(event).request == XCB_MAPPING_POINTER)
            AskPointerMapping();
    } else if (deviceMaps_.Handle(event)) {
    } else if (type == XCB_GE_GENERIC && reinterpret_cast<const xcb_ge_generic_event_t&>(event).extension == xiOpcode_) {
        // One the server made before it read this listening's selection was sent to the last
        // listening and read only now: that recording's, not this one's.
        if (!EventBeforeReply(event.full_sequence, listenedFrom_))
            Heard(event);
    }
}

void X11Desktop::AskPointerMapping()
{
    if (askedPointerMapping_)
        xcb_discard_reply(connection_, askedPointerMapping_->sequence);
    askedPointerMapping_ = xcb_get_pointer_mapping(connection_);
    xcb_flush(connection_);
}

void X11Desktop::TakeAnswers()
{
    monitor_.TakeAnswer();
    deviceMaps_.TakeAnswers();
    if (!askedPointerMapping_)
        return;
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(connection_, askedPointerMapping_->sequence, &reply, &error))
        return;
    askedPointerMapping_.reset();
    std::free(error);
    if (reply)
        pointerMapping_ = PointerMappingOf(static_cast<xcb_get_pointer_mapping_reply_t*>(reply));
}

void X11Desktop::Drain(bool readSocket)
{
    for (xcb_generic_event_t* event = readSocket ? xcb_poll_for_event(connection_) : xcb_poll_for_queued_event(connection_);
         event; event = xcb_poll_for_queued_event(connection_)) {
        Handle(*event);
        std::free(event);
    }
    TakeAnswers();
    // Taking an answer can read the socket: what came with it is handled now.
    for (xcb_generic_event_t* event = xcb_poll_for_queued_event(connection_); event;
         event = xcb_poll_for_queued_event(connection_)) {
        Handle(*event);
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
    if (offered_) {
        // The server took this reading at the tick; the presses before it have been told.
        reading_.onScreen = offered_->onScreen;
        reading_.rootX = offered_->rootX;
        reading_.rootY = offered_->rootY;
        offered_.reset();
    } else {
        ReadHere();
    }
    reading_.stamp = stamp;
    return reading_;
}

void X11Desktop::ReadHere()
{
    xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr);
    reading_.onScreen = pointer && pointer->same_screen;
    uint16_t buttons = 0;
    if (pointer) {
        reading_.rootX = pointer->root_x;
        reading_.rootY = pointer->root_y;
        buttons = pointer->mask;
        std::free(pointer);
    }
    // The reply came after every event sent before it, and those are queued by now.
    Drain(false);
    TellButtons(reading_.onScreen, buttons);
    if (!rawEventsDuringGrabs_ && listening_) {
        if (xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection_, xcb_query_keymap(connection_), nullptr)) {
            k_.KeysDown(keymap->keys);
            std::free(keymap);
        }
    }
}

void X11Desktop::FakeInput(uint8_t type, uint8_t detail, int16_t rootX, int16_t rootY)
{
    // The program's own screen, wherever the pointer is.
    xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_, rootX, rootY, XCB_NONE);
    if (xcb_flush(connection_) <= 0)
        LostServer();
}

bool X11Desktop::CursorPos(POINT& point)
{
    const Reading& reading = Read();
    const POINT origin = monitor_.Origin();
    point = {reading.rootX - origin.x, reading.rootY - origin.y};
    return reading.onScreen;
}

bool X11Desktop::MoveCursor(int32_t x, int32_t y)
{
    // X11 root coordinates are 16-bit: farther than that the pointer goes to the screen's edge.
    auto root = [](int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX)); };
    const POINT origin = monitor_.Origin();
    const int16_t rootX = root(int64_t(x) + origin.x);
    const int16_t rootY = root(int64_t(y) + origin.y);
    // Brought back to the program's screen first: XTest moves it within the screen it is on.
    if (PointerElsewhere())
        xcb_warp_pointer(connection_, XCB_NONE, root_, 0, 0, 0, 0, rootX, rootY);
    FakeInput(XCB_MOTION_NOTIFY, 0, rootX, rootY);
    return true;
}

bool X11Desktop::PointerElsewhere()
{
    constexpr int MovesBetweenQuestions = 10;
    bool elsewhere = false;
    if (askedWhere_) {
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (!xcb_poll_for_reply(connection_, askedWhere_->sequence, &reply, &error))
            return false;
        askedWhere_.reset();
        std::free(error);
        elsewhere = reply && !static_cast<xcb_query_pointer_reply_t*>(reply)->same_screen;
        std::free(reply);
    }
    if (++movesSinceAsked_ >= MovesBetweenQuestions) {
        movesSinceAsked_ = 0;
        askedWhere_ = xcb_query_pointer(connection_, root_);
    }
    return elsewhere;
}

uint16_t X11Desktop::KeyState(int virtualKey)
{
    if (virtualKey != VK_LBUTTON && virtualKey != VK_RBUTTON && virtualKey != VK_K)
        return 0;
    // Not listening, the program hears nothing: the table answers as it stands.
    if (listening_)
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

}  // namespace

std::unique_ptr<Desktop> OpenPlatformDesktop(std::string& error)
{
    // The toolkit must use the same X server as the input, whatever the session prefers.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool underWayland = wayland && *wayland;
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        error = underWayland ? "needs an X11 display (XWayland, under Wayland), and DISPLAY is not set"
                             : "needs an X11 display, and DISPLAY is not set";
        return nullptr;
    }
    if (underWayland)
        std::fprintf(stderr, "mivoro-toy: running on X11 through XWayland; only X11 windows can be recorded and replayed here\n");
    const Connection connection = OpenConnection(error);
    if (!connection.display)
        return nullptr;
    std::string noClock;
    std::unique_ptr<ServerClock> clock = ServerClock::Open(nullptr, XGetXCBConnection(connection.display), LostServer, noClock);
    if (!clock) {
        std::fprintf(stderr, "mivoro-toy: %s; recording is paced by a timer, which misses positions on a display that answers late\n",
                     noClock.c_str());
    }
    auto desktop = std::make_unique<X11Desktop>(connection, std::move(clock));
    WatchConnection(xcb_get_file_descriptor(XGetXCBConnection(connection.display)), [] {
        if (Opened)
            Opened->Drain(true);
    });
    return desktop;
}

}  // namespace input
