#include "input/scripted/ScriptedDesktop.h"

namespace input {

void ScriptedDesktop::Press(int virtualKey)
{
    keys_.Press(virtualKey);
}

void ScriptedDesktop::Release(int virtualKey)
{
    keys_.Release(virtualKey);
}

void ScriptedDesktop::Tap(int virtualKey)
{
    Press(virtualKey);
    Release(virtualKey);
}

bool ScriptedDesktop::IsDown(int virtualKey) const
{
    return keys_.IsDown(virtualKey);
}

int ScriptedDesktop::QueryCount(int virtualKey) const
{
    auto found = queries_.find(virtualKey);
    return found == queries_.end() ? 0 : found->second;
}

bool ScriptedDesktop::CursorPos(POINT& point)
{
    point = locked_ ? POINT{} : cursor_;
    return !locked_;
}

bool ScriptedDesktop::MoveCursor(int32_t x, int32_t y)
{
    if (locked_)
        return false;
    cursor_ = {x, y};
    log_.push_back({Event::Move, 0, x, y});
    return true;
}

uint16_t ScriptedDesktop::KeyState(int virtualKey)
{
    ++queries_[virtualKey];
    return keys_.Query(virtualKey);
}

void ScriptedDesktop::ButtonEvent(uint32_t flags, int32_t, int32_t, uint32_t, uintptr_t)
{
    // A synthesized press acts where the pointer is, like a real one.
    log_.push_back({Event::Button, flags, cursor_.x, cursor_.y});
    switch (flags) {
    case MOUSEEVENTF_LEFTDOWN: Press(VK_LBUTTON); break;
    case MOUSEEVENTF_LEFTUP: Release(VK_LBUTTON); break;
    case MOUSEEVENTF_RIGHTDOWN: Press(VK_RBUTTON); break;
    case MOUSEEVENTF_RIGHTUP: Release(VK_RBUTTON); break;
    default: break;
    }
}

}  // namespace input
