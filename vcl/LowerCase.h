// Letters in lower case by the platform's own rules, which are also those it titles programs by.
#pragma once

#include <string>

namespace vcl {

// UTF-8 in, UTF-8 out.
std::string LowerCase(const std::string& text);

}  // namespace vcl
