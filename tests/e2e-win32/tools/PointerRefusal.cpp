// Loaded by the end-to-end tests into the program under test: while the test holds the event
// "Local\mivoro-e2e-locked-<the program's process id>" set, the program's own GetCursorPos and
// SetCursorPos fail, as they do on Windows while the input desktop is not the user's (a locked
// screen, a UAC prompt, a disconnected remote session). A failed GetCursorPos leaves (0, 0).
#include "ImportRedirect.h"

#include <windows.h>

#include <string>

namespace {

HANDLE Locked = nullptr;

bool IsLocked()
{
    return Locked && ::WaitForSingleObject(Locked, 0) == WAIT_OBJECT_0;
}

BOOL WINAPI LockedGetCursorPos(LPPOINT point)
{
    if (!IsLocked())
        return ::GetCursorPos(point);
    if (point)
        *point = POINT{};
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

BOOL WINAPI LockedSetCursorPos(int x, int y)
{
    if (!IsLocked())
        return ::SetCursorPos(x, y);
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

}  // namespace

// Refuses to load, so that the test knows, when the test's event is missing or the program has
// no such imports to take over.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    const std::wstring name = L"Local\\mivoro-e2e-locked-" + std::to_wstring(::GetCurrentProcessId());
    Locked = ::OpenEventW(SYNCHRONIZE, FALSE, name.c_str());
    if (!Locked)
        return FALSE;
    HMODULE program = ::GetModuleHandleW(nullptr);
    const bool read = Redirect(program, "USER32.dll", "GetCursorPos", reinterpret_cast<void*>(&LockedGetCursorPos));
    const bool move = Redirect(program, "USER32.dll", "SetCursorPos", reinterpret_cast<void*>(&LockedSetCursorPos));
    return read && move ? TRUE : FALSE;
}
