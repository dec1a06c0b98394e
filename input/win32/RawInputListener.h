// Hears the mouse's buttons and K through Raw Input while the program records, whatever window has
// the focus (RIDEV_INPUTSINK), on a message-only window of its own: no other program can take a
// press from it, as any program polling GetAsyncKeyState takes that function's "pressed since"
// bit. Idle, nothing is registered and the program hears nothing.
#pragma once

#include "input/win32/PressLatch.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

namespace input {

class RawInputListener {
public:
    RawInputListener() = default;
    ~RawInputListener();
    RawInputListener(const RawInputListener&) = delete;
    RawInputListener& operator=(const RawInputListener&) = delete;

    // Registers the mouse and the keyboard; on failure registers nothing, says why in error and
    // returns false.
    bool Start(std::string& error);
    // Unregisters both, and drops what was heard and not yet taken in.
    void Stop();
    bool Listening() const { return listening_; }

    // Takes in the input that waits in the thread's queue for the window, so that a press made
    // before this moment is in the answers after it.
    void TakeWaiting();
    // As PressLatch::Answer.
    uint16_t Answer(int virtualKey, bool downNow) { return latch_.Answer(virtualKey, downNow); }

private:
    struct WindowDestroyer {
        void operator()(HWND window) const { ::DestroyWindow(window); }
    };
    bool MakeWindow(std::string& error);
    void Take(WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer> window_;
    PressLatch latch_;
    bool listening_ = false;
};

}  // namespace input
