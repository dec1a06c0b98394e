// A timer that ticks on the program's one thread, handled like any other event.
#pragma once

#include "vcl/Control.h"
#include "vcl/TickSource.h"

#include <memory>
#include <string>

namespace vcl {

class TTimer final : public TObject {
public:
    struct Impl;

    // This layer's own floor, whatever the system could do: shorter intervals are raised to it.
    static constexpr int MinimumInterval = 10;

    explicit TTimer(TForm& owner);
    ~TTimer() override;
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    TNotifyEvent OnTimer;

    std::string Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    // Setting the value the timer already has does nothing. Enabling fails with
    // "Not enough timers available" when the system cannot start the timer.
    void SetEnabled(bool enabled);

    // Ticks from source instead of the system's timer, from the next start on, while the interval
    // (raised to the minimum) is the source's period; null: the system's timer again.
    void SetTickSource(std::unique_ptr<TTickSource> source);
    TTickSource* TickSource() const { return source_.get(); }

    // The platform's part, for that platform's own code.
    Impl& Platform() const { return *impl_; }

private:
    void Start();
    void Stop();
    void Tick();
    // The system's timer: started at that period (failing with "Not enough timers available"
    // when it cannot be), and stopped; Tick runs at every period.
    void StartSystemTimer(int milliseconds);
    void StopSystemTimer();

    // Only the platform's folder knows what its part is made of, and so how it goes.
    struct ImplDeleter {
        void operator()(Impl* impl) const;
    };
    std::unique_ptr<Impl, ImplDeleter> impl_;
    std::unique_ptr<TTickSource> source_;
    std::string name_;
    bool sourceRunning_ = false;
    int interval_ = 1000;
    bool enabled_ = false;
};

}  // namespace vcl
