// The desktop of an X11 session. The pointer is read with XQueryPointer and moved, and buttons
// pressed, through XTest, so that applications see real input. The key-state table is kept from
// XInput2 raw events, which the server sends to every client that asks, whatever window has the
// focus, without a grab of ours and (from XInput 2.1 on) during other programs' grabs; so a
// click or a tap of K that begins and ends between two queries is still seen. A handler's
// questions are answered from one reading: one XQueryPointer, whose round trip also brings in
// every raw event sent before it. Coordinates are translated by the origin of the primary RandR
// monitor, both ways, and follow monitor changes.
#include "input/PlatformDesktop.h"

#include "input/KeyStateTable.h"
#include "input/x11/XInputVersion.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace input {
namespace {

constexpr unsigned int LeftButton = 1;
constexpr unsigned int RightButton = 3;

class X11Desktop final : public Desktop {
public:
    X11Desktop(Display* display, int xiOpcode, bool rawEventsDuringGrabs, int randrEventBase);
    ~X11Desktop() override;

    bool CursorPos(POINT& point) override;
    bool MoveCursor(int32_t x, int32_t y) override;
    uint16_t KeyState(int virtualKey) override;
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override;

    // Handles the events that have arrived: with `mode` QueuedAfterReading those waiting on the
    // connection too, so that the server never holds a backlog for us; with QueuedAlready only
    // those that a reply's round trip has already brought in, without a further read.
    void Drain(int mode);
    int Socket() const { return XConnectionNumber(display_); }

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
    void RawKey(int keycode, bool press);
    bool KeymapHasK();

    Display* display_;
    Window root_;
    int xiOpcode_;
    // Without raw events during grabs, a release of K can go unseen: K is then read from the keymap.
    bool rawEventsDuringGrabs_;
    int randrEventBase_;
    POINT origin_;
    std::set<int> keycodesOfK_;
    std::set<int> downKeycodesOfK_;
    KeyStateTable keys_;
    Reading reading_;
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

X11Desktop::X11Desktop(Display* display, int xiOpcode, bool rawEventsDuringGrabs, int randrEventBase)
    : display_(display)
    , root_(DefaultRootWindow(display))
    , xiOpcode_(xiOpcode)
    , rawEventsDuringGrabs_(rawEventsDuringGrabs)
    , randrEventBase_(randrEventBase)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XISelectEvents(display_, root_, &mask, 1);
    XRRSelectInput(display_, root_, RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    ReadPrimaryOrigin();
    FindKeyK();
    XFlush(display_);
    Opened = this;
}

X11Desktop::~X11Desktop()
{
    if (Opened == this)
        Opened = nullptr;
    XCloseDisplay(display_);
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
    int first = 0;
    int last = 0;
    XDisplayKeycodes(display_, &first, &last);
    keycodesOfK_.clear();
    for (int keycode = first; keycode <= last; ++keycode) {
        KeySym lower = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0);
        if (lower == XK_k)
            keycodesOfK_.insert(keycode);
    }
    // A key that is no longer K no longer holds K down.
    for (auto down = downKeycodesOfK_.begin(); down != downKeycodesOfK_.end();)
        down = keycodesOfK_.count(*down) ? std::next(down) : downKeycodesOfK_.erase(down);
    keys_.SetDown(VK_K, !downKeycodesOfK_.empty());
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

void X11Desktop::Drain(int mode)
{
    while (XEventsQueued(display_, mode)) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == randrEventBase_ + RRScreenChangeNotify || event.type == randrEventBase_ + RRNotify) {
            XRRUpdateConfiguration(&event);
            ReadPrimaryOrigin();
            continue;
        }
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
            FindKeyK();
            continue;
        }
        if (event.type != GenericEvent || event.xcookie.extension != xiOpcode_ || !XGetEventData(display_, &event.xcookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        switch (event.xcookie.evtype) {
        case XI_RawButtonPress:
            if (raw->detail == static_cast<int>(LeftButton))
                keys_.Press(VK_LBUTTON);
            else if (raw->detail == static_cast<int>(RightButton))
                keys_.Press(VK_RBUTTON);
            break;
        case XI_RawKeyPress: RawKey(raw->detail, true); break;
        case XI_RawKeyRelease: RawKey(raw->detail, false); break;
        default: break;
        }
        XFreeEventData(display_, &event.xcookie);
    }
}

const X11Desktop::Reading& X11Desktop::Read()
{
    const uint64_t stamp = HandlerStamp();
    if (stamp != 0 && reading_.stamp == stamp)
        return reading_;
    Window rootReturn;
    Window child;
    int winX = 0;
    int winY = 0;
    unsigned int buttons = 0;
    reading_.onScreen =
        XQueryPointer(display_, root_, &rootReturn, &child, &reading_.rootX, &reading_.rootY, &winX, &winY, &buttons);
    reading_.stamp = stamp;
    // The reply came after every event sent before it, and Xlib has queued those while it waited:
    // the presses first, then the state they left.
    Drain(QueuedAlready);
    keys_.SetDown(VK_LBUTTON, buttons & Button1Mask);
    keys_.SetDown(VK_RBUTTON, buttons & Button3Mask);
    if (!rawEventsDuringGrabs_)
        keys_.SetDown(VK_K, KeymapHasK());
    return reading_;
}

bool X11Desktop::KeymapHasK()
{
    char keys[32];
    XQueryKeymap(display_, keys);
    for (int keycode : keycodesOfK_) {
        if (keys[keycode / 8] & (1 << (keycode % 8)))
            return true;
    }
    return false;
}

bool X11Desktop::CursorPos(POINT& point)
{
    const Reading& reading = Read();
    point = {reading.rootX - origin_.x, reading.rootY - origin_.y};
    return reading.onScreen;
}

bool X11Desktop::MoveCursor(int32_t x, int32_t y)
{
    bool sent = XTestFakeMotionEvent(display_, -1, x + origin_.x, y + origin_.y, CurrentTime);
    XFlush(display_);
    return sent;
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
    XTestFakeButtonEvent(display_, button, press, CurrentTime);
    XFlush(display_);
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
            Opened->Drain(QueuedAfterReading);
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
    if (!XRRQueryExtension(display, &randrEventBase, &randrErrorBase)) {
        XCloseDisplay(display);
        error = "needs the RandR extension of the X server";
        return nullptr;
    }
    XSetIOErrorHandler(OnIOError);
    return std::make_unique<X11Desktop>(display, opcode, RawEventsDuringGrabs(major, minor), randrEventBase);
}

}  // namespace input
