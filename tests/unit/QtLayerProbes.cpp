#include "LayerProbes.h"

#include "vcl/Button.h"
#include "vcl/Timer.h"
#include "vcl/qt/Widgets.h"

#include <QPushButton>
#include <QThread>
#include <QTimer>

namespace probe {

void UserClick(vcl::TButton& button)
{
    vcl::qt::ButtonOf(button)->click();
}

bool SystemTimerRunning(const vcl::TTimer& timer)
{
    return vcl::qt::TimerOf(timer)->isActive();
}

int SystemTimerPeriod(const vcl::TTimer& timer)
{
    const QTimer* system = vcl::qt::TimerOf(timer);
    return system->isActive() ? system->interval() : 0;
}

std::uintptr_t SystemTimerStart(const vcl::TTimer& timer)
{
    return static_cast<std::uintptr_t>(vcl::qt::TimerOf(timer)->timerId());
}

// A QTimer can be started only from a thread with an event loop: one that lives in a thread that
// never runs cannot start. It cannot be pulled back from there, so it stays refused.
SystemTimerRefused::SystemTimerRefused(vcl::TTimer& timer)
{
    static QThread never;
    vcl::qt::TimerOf(timer)->moveToThread(&never);
}

SystemTimerRefused::~SystemTimerRefused() = default;

}  // namespace probe
