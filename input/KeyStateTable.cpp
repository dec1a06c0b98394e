#include "input/KeyStateTable.h"

#include "input/Input.h"

namespace input {

void KeyStateTable::Press(int virtualKey)
{
    Key& key = keys_[virtualKey];
    key.down = true;
    key.pressedSince = true;
}

void KeyStateTable::Release(int virtualKey)
{
    keys_[virtualKey].down = false;
}

void KeyStateTable::SetDown(int virtualKey, bool down)
{
    keys_[virtualKey].down = down;
}

bool KeyStateTable::IsDown(int virtualKey) const
{
    auto found = keys_.find(virtualKey);
    return found != keys_.end() && found->second.down;
}

uint16_t KeyStateTable::Query(int virtualKey)
{
    Key& key = keys_[virtualKey];
    uint16_t state = (key.down ? KEY_DOWN_NOW : 0) | (key.pressedSince ? KEY_PRESSED_SINCE : 0);
    key.pressedSince = false;
    return state;
}

}  // namespace input
