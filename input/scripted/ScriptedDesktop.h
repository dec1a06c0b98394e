// An in-memory desktop that unit tests script: where the pointer is, which buttons and keys are
// down or were pressed between two queries, and a log of every event the program synthesized.
#pragma once

#include "input/Input.h"
#include "input/KeyStateTable.h"

#include <map>
#include <vector>

namespace input {

class ScriptedDesktop final : public Desktop {
public:
    struct Event {
        enum Kind { Move, Button } kind;
        uint32_t flags;  // Button: one MOUSEEVENTF_ value; Move: 0
        int32_t x;       // where the pointer was (Button) or was moved to (Move)
        int32_t y;
        bool operator==(const Event& other) const
        {
            return kind == other.kind && flags == other.flags && x == other.x && y == other.y;
        }
    };

    // The script: what a person does between two queries.
    void PlaceCursor(int32_t x, int32_t y) { cursor_ = {x, y}; }
    void Press(int virtualKey);
    void Release(int virtualKey);
    // While locked, the pointer can be neither read nor moved, as on Windows while the input
    // desktop is not the user's: a reading fails and gives (0, 0), a move fails.
    void SetLocked(bool locked) { locked_ = locked; }
    // Down and up again before the next query: only the "pressed since" bit will tell.
    void Tap(int virtualKey);

    const std::vector<Event>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    POINT Cursor() const { return cursor_; }
    bool IsDown(int virtualKey) const;
    int QueryCount(int virtualKey) const;
    bool Listening() const { return listening_; }

    bool CursorPos(POINT& point) override;
    bool MoveCursor(int32_t x, int32_t y) override;
    uint16_t KeyState(int virtualKey) override;
    void ButtonEvent(uint32_t flags, int32_t dx, int32_t dy, uint32_t data, uintptr_t extraInfo) override;
    void SetListening(bool listening) override { listening_ = listening; }

private:
    POINT cursor_;
    KeyStateTable keys_;
    std::map<int, int> queries_;
    std::vector<Event> log_;
    bool listening_ = false;
    bool locked_ = false;
};

}  // namespace input
