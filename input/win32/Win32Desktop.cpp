// The desktop of a Windows session: the four functions are user32's own, called directly, with
// the values passed through unchanged. GetCursorPos already counts from the top-left corner of
// the primary monitor, and GetAsyncKeyState already keeps the "pressed since" bit.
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

    uint16_t KeyState(int virtualKey) override { return static_cast<uint16_t>(::GetAsyncKeyState(virtualKey)); }

    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override
    {
        ::mouse_event(static_cast<DWORD>(flags), static_cast<DWORD>(dx), static_cast<DWORD>(dy),
                      static_cast<DWORD>(data), static_cast<ULONG_PTR>(extraInfo));
    }
};

}  // namespace

std::unique_ptr<Desktop> OpenPlatformDesktop(std::string&)
{
    return std::make_unique<Win32Desktop>();
}

}  // namespace input
