// When a list box's view hears of the lines appended to its store, the same on every platform.
//
// Telling a view of a new line (its bookkeeping, its scroll bar's range, and under Wine the scroll
// bar's repaint) costs more than all the rest of a recording tick, so a line is told at once only
// where the view shows it, or where it brings the scroll bar (the view showed every line it had),
// together with the lines before it. Any other line below the view is told with the lines after
// it, at most CatchUpMs after it came, so that the scroll bar and screen readers follow within
// that. The store itself, which the program reads, has every line at once.
// Each platform's view asks this when a line comes, and runs a timer of its own for the wait.
#pragma once

#include <chrono>

namespace vcl {

class LineCatchUp {
public:
    static constexpr int CatchUpMs = 100;

    // A line came, which the view would show now (or not): how long the lines not yet told may
    // still wait, in milliseconds; 0: tell them now. A line below the view that comes shortly
    // before the wait would end takes them along, one wake less.
    int WaitAfterLine(bool shows) const
    {
        constexpr int TakeAlongMs = CatchUpMs * 9 / 10;
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - told_).count();
        return shows || since >= TakeAlongMs ? 0 : static_cast<int>(CatchUpMs - since);
    }
    // The view has heard of every line there is, or the list was emptied.
    void Told() { told_ = Clock::now(); }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point told_ = Clock::now();
};

}  // namespace vcl
