// Loaded by the end-to-end tests into the program under test, as a test tool loads a library into
// another process: from then on the program's own calls to CreateTimerQueueTimer are refused, as
// by a system that has no timer left to give. The program knows nothing of it; the tests see how
// it reports a refusal that it cannot otherwise be brought to meet.
#include <windows.h>

#include <cstring>

namespace {

BOOL WINAPI NoTimerLeft(PHANDLE timer, HANDLE, WAITORTIMERCALLBACK, PVOID, DWORD, DWORD, ULONG)
{
    if (timer)
        *timer = nullptr;
    ::SetLastError(ERROR_NO_SYSTEM_RESOURCES);
    return FALSE;
}

// Points the module's import of library!function at the replacement; false if it has none.
bool Redirect(HMODULE module, const char* library, const char* function, void* replacement)
{
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return false;
    for (auto* import = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); import->Name;
         ++import) {
        if (::lstrcmpiA(reinterpret_cast<const char*>(base + import->Name), library) != 0 ||
            import->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + import->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0)
                continue;
            DWORD protection = 0;
            if (!::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                return false;
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            ::VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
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
