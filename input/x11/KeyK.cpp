#include "input/x11/KeyK.h"

#include "input/Input.h"

#include <iterator>

namespace input {

KeyK::KeyK(xcb_connection_t* connection, KeyStateTable& keys)
    : layout_(connection)
    , keys_(keys)
    , keycodes_(layout_.KeycodesOfK())
{
}

void KeyK::LayoutChanged()
{
    keycodes_ = layout_.KeycodesOfK();
    for (auto down = down_.begin(); down != down_.end();)
        down = keycodes_.count(*down) ? std::next(down) : down_.erase(down);
    Tell();
}

void KeyK::Heard(int keycode, bool press)
{
    if (!keycodes_.count(keycode))
        return;
    if (press) {
        down_.insert(keycode);
        keys_.Press(VK_K);
    } else {
        down_.erase(keycode);
        Tell();
    }
}

void KeyK::KeysDown(const uint8_t* keymap)
{
    down_.clear();
    for (int keycode : keycodes_) {
        if (keycode >= 0 && keycode < 256 && (keymap[keycode / 8] & (1 << (keycode % 8))))
            down_.insert(keycode);
    }
    Tell();
}

void KeyK::NoLongerHeard()
{
    down_.clear();
    Tell();
}

void KeyK::Tell()
{
    keys_.SetDown(VK_K, !down_.empty());
}

}  // namespace input
