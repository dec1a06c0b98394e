// Loaded by the end-to-end tests into the program under test: from then on the system refuses the
// program's RegisterRawInputDevices, as when it has no memory left for the registration. Removals
// still pass, so that what the program takes back is taken back.
#include "ImportRedirect.h"

#include <windows.h>

namespace {

BOOL WINAPI NoRawInput(PCRAWINPUTDEVICE devices, UINT count, UINT size)
{
    bool removals = count > 0;
    for (UINT i = 0; i < count; ++i)
        removals = removals && (devices[i].dwFlags & RIDEV_REMOVE);
    if (removals)
        return ::RegisterRawInputDevices(devices, count, size);
    ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
}

}  // namespace

// Refuses to load, so that the test knows, when the program has no such import to take over.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    return Redirect(::GetModuleHandleW(nullptr), "USER32.dll", "RegisterRawInputDevices",
                    reinterpret_cast<void*>(&NoRawInput))
               ? TRUE
               : FALSE;
}
