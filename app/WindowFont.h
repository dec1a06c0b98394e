// The font of the program's windows and every control on them.
#pragma once

#include <QFont>
#include <QStringList>

namespace app {

QFont WindowFont();

}  // namespace app
