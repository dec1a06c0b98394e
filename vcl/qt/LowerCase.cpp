#include "vcl/LowerCase.h"

#include <QString>

namespace vcl {

std::string LowerCase(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

}  // namespace vcl
