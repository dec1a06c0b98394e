// Which keys are K (virtual key 0x4B) under a keyboard layout: every key that types k or K in any
// of the layout's groups, at any level. Under a layout of another alphabet with a Latin one
// beside it (ru,us; gr,us) that is the key in the Latin K's place; under Dvorak, the key that
// Dvorak puts k on.
#pragma once

#include <set>

struct xkb_keymap;

namespace input {

// The keycodes of the keys that count as K in keymap; empty when no key types k.
std::set<int> KeycodesOfK(xkb_keymap* keymap);

}  // namespace input
