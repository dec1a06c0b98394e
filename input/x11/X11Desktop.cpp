// The desktop of an X11 session. The pointer is read with XQueryPointer and moved, and buttons
// pressed, through XTest, so that applications see real input. "Pressed since the previous
// query" comes from XInput2 raw press events, which the server sends to every client that asks,
// whatever window has the focus and without a grab; so a click or a tap of K that begins and
// ends between two queries is still seen. Coordinates are translated by the origin of the
// primary RandR monitor, both ways, and follow monitor changes.
#include "input/PlatformDesktop.h"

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
#include <map>
#include <set>

namespace input {
namespace {

constexpr unsigned int LeftButton = 1;
constexpr unsigned int RightButton = 3;

class X11Desktop final : public Desktop {
public:
    X11Desktop(Display* display, int xiOpcode, int randrEventBase);
    ~X11Desktop() override;

    bool CursorPos(POINT& point) override;
    bool MoveCursor(int32_t x, int32_t y) override;
    uint16_t KeyState(int virtualKey) override;
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override;

    // Reads every event that has arrived, so that the server never holds a backlog for us.
    void Drain();
    int Socket() const { return XConnectionNumber(display_); }

private:
    struct Pointer {
        bool onScreen = false;
        int rootX = 0;
        int rootY = 0;
        unsigned int buttons = 0;
    };
    Pointer QueryPointer();
    void ReadPrimaryOrigin();
    void FindKeyK();
    bool IsDownNow(int virtualKey);

    Display* display_;
    Window root_;
    int xiOpcode_;
    int randrEventBase_;
    POINT origin_;
    std::set<int> keycodesOfK_;
    std::map<int, bool> pressedSince_;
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

X11Desktop::X11Desktop(Display* display, int xiOpcode, int randrEventBase)
    : display_(display)
    , root_(DefaultRootWindow(display))
    , xiOpcode_(xiOpcode)
    , randrEventBase_(randrEventBase)
{
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XIEventMask mask{XIAllMasterDevices, sizeof bits, bits};
    XISetMask(bits, XI_RawButtonPress);
    XISetMask(bits, XI_RawKeyPress);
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
}

void X11Desktop::Drain()
{
    while (XPending(display_)) {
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
        if (event.xcookie.evtype == XI_RawButtonPress) {
            if (raw->detail == static_cast<int>(LeftButton))
                pressedSince_[VK_LBUTTON] = true;
            else if (raw->detail == static_cast<int>(RightButton))
                pressedSince_[VK_RBUTTON] = true;
        } else if (event.xcookie.evtype == XI_RawKeyPress && keycodesOfK_.count(raw->detail)) {
            // Of all keys typed on the desktop only K is kept, and only as "was pressed".
            pressedSince_[VK_K] = true;
        }
        XFreeEventData(display_, &event.xcookie);
    }
}

X11Desktop::Pointer X11Desktop::QueryPointer()
{
    Pointer pointer;
    Window rootReturn;
    Window child;
    int winX = 0;
    int winY = 0;
    pointer.onScreen = XQueryPointer(display_, root_, &rootReturn, &child, &pointer.rootX, &pointer.rootY, &winX, &winY,
                                     &pointer.buttons);
    return pointer;
}

bool X11Desktop::CursorPos(POINT& point)
{
    Pointer pointer = QueryPointer();
    Drain();
    point = {pointer.rootX - origin_.x, pointer.rootY - origin_.y};
    return pointer.onScreen;
}

bool X11Desktop::MoveCursor(int32_t x, int32_t y)
{
    Drain();
    bool sent = XTestFakeMotionEvent(display_, -1, x + origin_.x, y + origin_.y, CurrentTime);
    XFlush(display_);
    return sent;
}

bool X11Desktop::IsDownNow(int virtualKey)
{
    if (virtualKey == VK_K) {
        char keys[32];
        XQueryKeymap(display_, keys);
        for (int keycode : keycodesOfK_) {
            if (keys[keycode / 8] & (1 << (keycode % 8)))
                return true;
        }
        return false;
    }
    return QueryPointer().buttons & (virtualKey == VK_LBUTTON ? Button1Mask : virtualKey == VK_RBUTTON ? Button3Mask : 0);
}

uint16_t X11Desktop::KeyState(int virtualKey)
{
    if (virtualKey != VK_LBUTTON && virtualKey != VK_RBUTTON && virtualKey != VK_K)
        return 0;
    // The round trip of the state query brings in every press that happened before it.
    bool down = IsDownNow(virtualKey);
    Drain();
    bool& pressed = pressedSince_[virtualKey];
    uint16_t state = (down ? KEY_DOWN_NOW : 0) | (pressed ? KEY_PRESSED_SINCE : 0);
    pressed = false;
    return state;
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
            Opened->Drain();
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
    int major = 2;
    int minor = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &eventBase, &errorBase) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        error = "needs the XInput 2 extension of the X server";
        return nullptr;
    }
    int xtestEvent = 0;
    int xtestError = 0;
    if (!XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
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
    return std::make_unique<X11Desktop>(display, opcode, randrEventBase);
}

}  // namespace input
