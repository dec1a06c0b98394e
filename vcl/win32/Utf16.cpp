#include "vcl/win32/Utf16.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace vcl::win32 {

std::wstring Widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    if (utf8.size() > INT_MAX)
        throw std::length_error("text too long for the system");
    const int length = static_cast<int>(utf8.size());
    const int wide = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
    std::wstring text(static_cast<size_t>(wide), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, text.data(), wide);
    return text;
}

std::string Narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    if (utf16.size() > INT_MAX)
        throw std::length_error("text too long for the program");
    const int length = static_cast<int>(utf16.size());
    const int narrow = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<size_t>(narrow), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), length, text.data(), narrow, nullptr, nullptr);
    return text;
}

}  // namespace vcl::win32
