// The controls of the main window as designed: each one's component name, where it sits in the
// client area (at 96 DPI), its text, whether it is enabled at start, and its place in the tab
// order. The window is built from this table, and the tests that look at the window from outside
// take what they expect from it.
#pragma once

namespace app {

struct Placement {
    const char* name;
    int left, top, width, height;
    const char* text;
    bool enabled;
    int tabOrder;  // -1: not reached by Tab
};

inline constexpr Placement MainWindowControls[] = {
    {"ListBox1", 0, 8, 121, 97, "Záznam", true, 0},
    {"Button1", 128, 8, 75, 25, "Jdi", true, 1},
    {"Button2", 128, 40, 75, 25, "Zastav jdění", false, 2},
    {"Label1", 320, 144, 104, 13, "made by Tobrelo 2005", true, -1},
    {"Button3", 304, 8, 75, 25, "Pusť to", false, 3},
    {"Button4", 304, 40, 73, 25, "Zastav pusť to", false, 4},
    {"BitBtn1", 8, 136, 57, 25, "&Help", true, 5},
    {"Label2", 208, 48, 65, 13, "= klávesa \"k\"", true, -1},
    {"CheckBox1", 136, 120, 121, 17, "Schovat po pusť to", true, 6},
    {"CheckBox2", 136, 144, 97, 17, "Pouštět dokola", true, 7},
    {"Button5", 16, 104, 75, 25, "Smazat", true, 8},
};

}  // namespace app
