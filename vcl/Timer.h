// A timer that ticks on the program's one thread, handled like any other event.
#pragma once

#include "vcl/Control.h"

#include <QTimer>

namespace vcl {

class TTimer final : public TObject {
public:
    // This layer's own floor, whatever Qt could do: shorter intervals are raised to it.
    static constexpr int MinimumInterval = 10;

    explicit TTimer(QObject* owner);

    TNotifyEvent OnTimer;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Setting the value the timer already has does nothing. Enabling fails with
    // "Not enough timers available" when the system cannot start the timer.
    void SetEnabled(bool enabled);

    QTimer* Timer() const { return timer_; }

private:
    void Start();

    QTimer* timer_;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace vcl
