// Loaded by the end-to-end tests into the program under test, as a test tool loads a library into
// another process: from then on the program's own calls to CreateTimerQueueTimer are refused, as
// by a system that has no timer left to give. The program knows nothing of it; the tests see how
// it reports a refusal that it cannot otherwise be brought to meet.
#include "ImportRedirect.h"

#include <windows.h>

namespace {

BOOL WINAPI NoTimerLeft(PHANDLE timer, HANDLE, WAITORTIMERCALLBACK, PVOID, DWORD, DWORD, ULONG)
{
    if (timer)
        *timer = nullptr;
    ::SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return FALSE;
}

}  // namespace

// Refuses to load, so that the test knows, when the program has no such import to take over.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    return Redirect(::GetModuleHandleW(nullptr), "KERNEL32.dll", "CreateTimerQueueTimer",
                    reinterpret_cast<void*>(&NoTimerLeft))
               ? TRUE
               : FALSE;
}
