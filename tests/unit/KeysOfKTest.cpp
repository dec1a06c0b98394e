#include "input/x11/KeysOfK.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <memory>
#include <set>
#include <string>

namespace {

// evdev keycodes: the Latin K's place <AC08>, and <AB04>, where Dvorak puts k.
constexpr int LatinKPlace = 45;
constexpr int DvorakKPlace = 55;

struct Layout {
    const char* name;
    const char* layouts;
    const char* variants;
    std::set<int> keysOfK;
};

class KeysOfKCases : public testing::TestWithParam<Layout> {};

TEST_P(KeysOfKCases, AreTheKeysThatTypeKInAnyGroup)
{
    const Layout& row = GetParam();
    // The layouts as the rules that come with the system build them, and nothing from the
    // environment.
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), xkb_context_unref);
    ASSERT_TRUE(context);
    const xkb_rule_names names{"evdev", "pc105", row.layouts, row.variants, ""};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), xkb_keymap_unref);
    ASSERT_TRUE(keymap) << "no keymap for " << row.layouts;
    EXPECT_EQ(input::KeycodesOfK(keymap.get()), row.keysOfK);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, KeysOfKCases,
    testing::Values(Layout{"Us", "us", "", {LatinKPlace}},
                    Layout{"KInTheFirstGroup", "us,ru", "", {LatinKPlace}},
                    Layout{"KInTheSecondGroupOnly", "ru,us", "", {LatinKPlace}},
                    Layout{"GreekThenLatin", "gr,us", "", {LatinKPlace}},
                    Layout{"NoK", "ru", "", {}},
                    Layout{"Dvorak", "us", "dvorak", {DvorakKPlace}},
                    // Each group's k counts, though they lie on different keys.
                    Layout{"QwertyThenDvorak", "us,us", ",dvorak", {LatinKPlace, DvorakKPlace}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
