#include "app/RecorderClock.h"

#include "input/Input.h"
#include "input/ReadingClock.h"

namespace app {
namespace {

// The desktop's reading clock as the ticks of a timer.
class ReadingClockTicks final : public vcl::TTickSource {
public:
    explicit ReadingClockTicks(input::ReadingClock& clock) : clock_(clock) {}

    int Period() const override { return input::ReadingClock::Period; }
    void Start(std::function<void()> tick) override { clock_.Start(std::move(tick)); }
    void Stop() override { clock_.Stop(); }

private:
    input::ReadingClock& clock_;
};

}  // namespace

std::unique_ptr<vcl::TTickSource> DesktopClockTicks()
{
    input::ReadingClock* clock = input::DesktopClock();
    if (!clock)
        return nullptr;
    return std::make_unique<ReadingClockTicks>(*clock);
}

}  // namespace app
