#include "vcl/LowerCase.h"

#include "vcl/win32/Utf16.h"

#include <windows.h>

namespace vcl {

std::string LowerCase(const std::string& text)
{
    // The system's own rules: those it titles programs by.
    std::wstring wide = win32::Widen(text);
    if (!wide.empty())
        ::CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    return win32::Narrow(wide);
}

}  // namespace vcl
