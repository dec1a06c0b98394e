#include "input/x11/KeysOfK.h"

#include <xkbcommon/xkbcommon.h>

namespace input {
namespace {

bool TypesK(xkb_keymap* keymap, xkb_keycode_t keycode)
{
    const xkb_layout_index_t groups = xkb_keymap_num_layouts_for_key(keymap, keycode);
    for (xkb_layout_index_t group = 0; group < groups; ++group) {
        const xkb_level_index_t levels = xkb_keymap_num_levels_for_key(keymap, keycode, group);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* keysyms = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, group, level, &keysyms);
            for (int i = 0; i < count; ++i) {
                if (keysyms[i] == XKB_KEY_k || keysyms[i] == XKB_KEY_K)
                    return true;
            }
        }
    }
    return false;
}

}  // namespace

std::set<int> KeycodesOfK(xkb_keymap* keymap)
{
    std::set<int> keycodes;
    if (!keymap)
        return keycodes;
    xkb_keymap_key_for_each(
        keymap,
        [](xkb_keymap* map, xkb_keycode_t keycode, void* found) {
            if (TypesK(map, keycode))
                static_cast<std::set<int>*>(found)->insert(static_cast<int>(keycode));
        },
        &keycodes);
    return keycodes;
}

}  // namespace input
