#include "input/ReadingHistory.h"

namespace input {
namespace {

// X's timestamps wrap after 49.7 days: compared by their difference.
bool NotBefore(uint32_t a, uint32_t b)
{
    return int32_t(a - b) >= 0;
}

}  // namespace

void ReadingHistory::Given(uint32_t serverMs, bool leftDown, bool rightDown)
{
    given_.push_back({serverMs, leftDown, rightDown});
    while (!given_.empty() && !NotBefore(given_.front().serverMs, serverMs - KeptMs))
        given_.pop_front();
}

bool ReadingHistory::IsNews(uint32_t serverMs, bool left) const
{
    for (const Reading& reading : given_) {
        if (NotBefore(reading.serverMs, serverMs))
            return !(left ? reading.leftDown : reading.rightDown);
    }
    return true;
}

}  // namespace input
