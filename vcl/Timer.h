// A timer that ticks on the program's one thread, handled like any other event.
#pragma once

#include "vcl/Control.h"
#include "vcl/TickSource.h"

#include <QTimer>

#include <memory>

namespace vcl {

class TTimer final : public TObject {
public:
    // This layer's own floor, whatever Qt could do: shorter intervals are raised to it.
    static constexpr int MinimumInterval = 10;

    explicit TTimer(QObject* owner);
    ~TTimer() override;

    TNotifyEvent OnTimer;

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Setting the value the timer already has does nothing. Enabling fails with
    // "Not enough timers available" when the system cannot start the timer.
    void SetEnabled(bool enabled);

    QTimer* Timer() const { return timer_; }

    // Ticks from source instead of the system's timer, from the next start on, while the interval
    // (raised to the minimum) is the source's period; null: the system's timer again.
    void SetTickSource(std::unique_ptr<TTickSource> source);
    TTickSource* TickSource() const { return source_.get(); }

private:
    void Start();
    void Stop();
    void Tick();

    QTimer* timer_;
    std::unique_ptr<TTickSource> source_;
    bool sourceRunning_ = false;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace vcl
