// The desktop of a Windows session: the pointer functions are user32's own, called directly, with
// the values passed through unchanged; GetCursorPos already counts from the top-left corner of the
// primary monitor. Key states are the system's "down now" and, while the program records, the
// presses that Raw Input tells it (input/win32/RawInputListener.h): GetAsyncKeyState's own
// "pressed since" bit is one for the whole session, and whichever program polls the key first
// takes it.
#include "input/PlatformDesktop.h"

// After our header: windows.h defines VK_ and MOUSEEVENTF_ as macros, which would rewrite the
// names of our constants.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "input/win32/RawInputListener.h"

#include <cstdio>
#include <string>

namespace input {
namespace {

class Win32Desktop final : public Desktop {
public:
    bool CursorPos(POINT& point) override
    {
        ::POINT system{};
        bool read = ::GetCursorPos(&system) != FALSE;
        point = {static_cast<int32_t>(system.x), static_cast<int32_t>(system.y)};
        return read;
    }

    bool MoveCursor(int32_t x, int32_t y) override { return ::SetCursorPos(x, y) != FALSE; }

    uint16_t KeyState(int virtualKey) override;
    void SetListening(bool listening) override;

    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override
    {
        ::mouse_event(static_cast<DWORD>(flags), static_cast<DWORD>(dx), static_cast<DWORD>(dy),
                      static_cast<DWORD>(data), static_cast<ULONG_PTR>(extraInfo));
    }

private:
    RawInputListener listener_;
    // Listening was asked for and Raw Input refused it: the system's own bits are all there is.
    bool withoutRawInput_ = false;
    // The handler whose first question took in the waiting input.
    uint64_t takenForHandler_ = 0;
};

uint16_t Win32Desktop::KeyState(int virtualKey)
{
    if (listener_.Listening()) {
        // A press made before the tick belongs to it: what waits is taken in at the handler's first
        // question, and only then, so that a press that comes between two questions of one tick
        // counts at the next one rather than at neither.
        const uint64_t handler = HandlerStamp();
        if (handler == 0 || handler != takenForHandler_) {
            takenForHandler_ = handler;
            listener_.TakeWaiting();
        }
    }
    const auto system = static_cast<uint16_t>(::GetAsyncKeyState(virtualKey));
    if (listener_.Listening())
        return listener_.Answer(virtualKey, (system & KEY_DOWN_NOW) != 0);
    return withoutRawInput_ ? system : static_cast<uint16_t>(system & KEY_DOWN_NOW);
}

void Win32Desktop::SetListening(bool listening)
{
    if (!listening) {
        listener_.Stop();
        withoutRawInput_ = false;
        return;
    }
    std::string error;
    if (listener_.Listening() || listener_.Start(error))
        return;
    withoutRawInput_ = true;
    std::fprintf(stderr,
                 "mivoro-toy: %s; this recording reads the system's key states, which miss a click or a K "
                 "tap shorter than a tick while another program polls the same key\n",
                 error.c_str());
}

}  // namespace

std::unique_ptr<Desktop> OpenPlatformDesktop(std::string&)
{
    return std::make_unique<Win32Desktop>();
}

}  // namespace input
