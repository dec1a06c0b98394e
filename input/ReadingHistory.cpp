#include "input/ReadingHistory.h"

#include <algorithm>

namespace input {
namespace {

// X's timestamps wrap after 49.7 days: compared by their difference.
bool NotBefore(uint32_t a, uint32_t b)
{
    return int32_t(a - b) >= 0;
}

}  // namespace

ReadingHistory::Press ReadingHistory::Pressed(uint32_t serverMs, bool left)
{
    for (const Reading& reading : given_) {
        if (NotBefore(reading.serverMs, serverMs))
            return (left ? reading.leftDown : reading.rightDown) ? Press::Counted : Press::News;
    }
    waiting_.push_back({serverMs, left});
    return Press::Waiting;
}

ReadingHistory::Presses ReadingHistory::Given(uint32_t serverMs, bool leftDown, bool rightDown)
{
    Presses due;
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const Waiting& press) {
                                      if (!NotBefore(serverMs, press.serverMs))
                                          return false;
                                      (press.left ? due.left : due.right) = true;
                                      return true;
                                  }),
                   waiting_.end());
    given_.push_back({serverMs, leftDown, rightDown});
    while (!given_.empty() && !NotBefore(given_.front().serverMs, serverMs - KeptMs))
        given_.pop_front();
    return due;
}

ReadingHistory::Presses ReadingHistory::TakeWaiting()
{
    Presses due;
    for (const Waiting& press : waiting_)
        (press.left ? due.left : due.right) = true;
    waiting_.clear();
    return due;
}

void ReadingHistory::Clear()
{
    given_.clear();
    waiting_.clear();
}

}  // namespace input
