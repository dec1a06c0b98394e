// The program keeps its texts in UTF-8; the system's W functions take UTF-16. These convert at
// the boundary, and only there.
#pragma once

#include <string>
#include <string_view>

namespace vcl::win32 {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

}  // namespace vcl::win32
