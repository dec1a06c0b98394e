// The four pointer and key functions the program uses, with user32's names, values and meaning
// on every platform. Coordinates are signed 32-bit pixels with (0, 0) at the top-left corner of
// the primary monitor, so monitors left of or above it give negative numbers.
#pragma once

#include <cstdint>
#include <memory>

namespace input {

class ReadingClock;

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_K = 0x4B;

constexpr uint32_t MOUSEEVENTF_LEFTDOWN = 0x0002;
constexpr uint32_t MOUSEEVENTF_LEFTUP = 0x0004;
constexpr uint32_t MOUSEEVENTF_RIGHTDOWN = 0x0008;
constexpr uint32_t MOUSEEVENTF_RIGHTUP = 0x0010;

// Key-state bits: down at the moment of the query; pressed since the previous query of that key.
constexpr uint16_t KEY_DOWN_NOW = 0x8000;
constexpr uint16_t KEY_PRESSED_SINCE = 0x0001;

// What a platform gives the four functions. One implementation per platform, chosen once at
// start-up; tests install the scripted desktop instead.
class Desktop {
public:
    virtual ~Desktop() = default;
    virtual bool CursorPos(POINT& point) = 0;
    virtual bool MoveCursor(int32_t x, int32_t y) = 0;
    virtual uint16_t KeyState(int virtualKey) = 0;
    virtual void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) = 0;
    // Whether the program wants to hear keys and buttons pressed in other windows (while it
    // records). A desktop that must ask for them asks only while listening; presses made while
    // not listening never count.
    virtual void SetListening(bool /*listening*/) {}

    // The desktop's own clock for the recorder (input/ReadingClock.h); null where there is none
    // and a timer paces it.
    virtual ReadingClock* Clock() { return nullptr; }
};

// One handler of the program, as the event loop runs it. The X11 desktop answers all that a
// handler asks of it from one reading, taken at its first question (one round trip a tick, and
// the pointer and buttons it tells agree); the next handler, and a handler run by a loop nested
// in this one, read afresh, as does every question outside any handler. Other desktops read
// live at every question, as user32's GetAsyncKeyState does, and ignore the scope.
class HandlerScope {
public:
    HandlerScope();
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;
};
// Names the stretch of a handler that is running now: 0 outside any handler; otherwise a number
// that changes whenever a handler starts or ends, so a reading stamped with it is the current
// handler's own.
uint64_t HandlerStamp();

// Makes desktop the one the four functions use, and returns the one it replaces.
std::unique_ptr<Desktop> InstallDesktop(std::unique_ptr<Desktop> desktop);
// The installed desktop's clock; null when it has none.
ReadingClock* DesktopClock();

// A reading that fails gives the last position read (before the first one, (0, 0)) and false.
bool GetCursorPos(POINT* point);
bool SetCursorPos(int32_t x, int32_t y);
int16_t GetAsyncKeyState(int virtualKey);
void mouse_event(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo);
// Tells the installed desktop whether the program listens to other windows' keys and buttons.
void SetListening(bool listening);

}  // namespace input
