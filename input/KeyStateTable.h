// The asynchronous key-state table that user32 keeps for GetAsyncKeyState: for each key, whether
// it is down and whether it was pressed since the previous query of that key. Input that arrives
// updates it; a query answers from it and clears the second bit.
#pragma once

#include <cstdint>
#include <map>

namespace input {

class KeyStateTable {
public:
    // The key went down: it is down, and pressed since the previous query.
    void Press(int virtualKey);
    void Release(int virtualKey);
    // A reading of the key's state as it is now; a press seen since the previous query stays seen.
    void SetDown(int virtualKey, bool down);

    bool IsDown(int virtualKey) const;
    // KEY_DOWN_NOW and KEY_PRESSED_SINCE as they stand; clears KEY_PRESSED_SINCE.
    uint16_t Query(int virtualKey);

private:
    struct Key {
        bool down = false;
        bool pressedSince = false;
    };
    std::map<int, Key> keys_;
};

}  // namespace input
