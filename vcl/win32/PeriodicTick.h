// A tick every few milliseconds on the thread that made it, dispatched by whichever message loop
// that thread runs: its own, a modal window's, or one of the system's (a message box, a window
// being moved). SetTimer cannot do this at 10 ms: its ticks follow the system timer, 15.6 ms
// apart by default. Here a timer-queue timer, with the system timer's resolution raised to 1 ms
// while it runs, posts a message to a message-only window of the tick's own. At most one tick
// waits to be handled: a tick that comes while one waits is dropped, never made up later.
// A posted message comes before input and painting; a tick must not, as a WM_TIMER does not: a
// tick that finds input or painting waiting waits for them, and runs as soon as the last of them
// has been taken, in whatever loop takes it (a hook on the thread's message retrieval sees every
// loop's, the system's own too), when the thread's queue is empty (RunDue, which the program's
// loops call), and at the latest when the next tick comes, so that ticks never stop.
#pragma once

#include "vcl/win32/WindowHandle.h"

#include <windows.h>

#include <atomic>
#include <functional>

namespace vcl::win32 {

class PeriodicTick {
public:
    // onTick must not throw: it runs inside the system's dispatch of a message.
    explicit PeriodicTick(std::function<void()> onTick);
    ~PeriodicTick();
    PeriodicTick(const PeriodicTick&) = delete;
    PeriodicTick& operator=(const PeriodicTick&) = delete;

    // Ticks every period from now on; false when the system has no timer to give (the tick then
    // stays stopped). Starting a running tick starts it again with the new period.
    bool Start(unsigned milliseconds);
    // No tick is handled after this returns, not even one that was waiting.
    void Stop();
    bool Running() const { return timer_ != nullptr; }
    // The period of the running start, and which start it is: every start and stop has a number
    // of its own.
    unsigned Period() const { return period_; }
    unsigned Run() const { return run_.load(); }

    // The message-only window the ticks are posted to.
    HWND Window() const { return window_.get(); }
    // Posts a tick of the running start now, as the timer does when it expires: for tests that
    // need a tick waiting at a known point rather than after a time.
    void PostNow();

    // Runs the ticks that waited for input and painting; for a loop whose queue is empty. Says
    // whether any ran.
    static bool RunDue();
    // The next message for a loop of the thread, as GetMessageW gives it; whenever the queue is
    // empty, the ticks that waited run first.
    static BOOL NextMessage(MSG& message);

private:
    static void CALLBACK Elapsed(void* self, BOOLEAN);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK MessageTaken(int code, WPARAM wParam, LPARAM lParam);

    std::function<void()> onTick_;
    UniqueWindow window_;
    HANDLE timer_ = nullptr;
    unsigned period_ = 0;
    // Set when a tick is posted, cleared when it is handled.
    std::atomic<bool> waiting_{false};
    // Which start a posted tick belongs to: one posted before a Stop is not a tick of the next run.
    std::atomic<unsigned> run_{0};
    // A tick came while input or painting waited, and has not run yet.
    bool due_ = false;
    // A message asking to run the tick that is due has been posted and not yet handled.
    bool duePosted_ = false;
};

}  // namespace vcl::win32
