#include "input/x11/DeviceButtonMaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using input::DeviceButtonMaps;

// What the maps are told, in order: a device's map set (or, empty and forgotten, dropped); then
// the button a raw press of the device's button gives.
struct Told {
    uint16_t device;
    std::vector<uint8_t> mapping;
    bool forget = false;
};
struct MapCase {
    const char* name;
    std::vector<Told> told;
    uint16_t device;
    unsigned int raw;
    unsigned int button;
};

class DeviceButtonMapCases : public testing::TestWithParam<MapCase> {};

TEST_P(DeviceButtonMapCases, GiveTheButtonTheCoreMappingIsHanded)
{
    DeviceButtonMaps maps;
    for (const Told& told : GetParam().told) {
        if (told.forget)
            maps.Forget(told.device);
        else
            maps.Set(told.device, told.mapping);
    }
    EXPECT_EQ(maps.Button(GetParam().device, GetParam().raw), GetParam().button);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, DeviceButtonMapCases,
    testing::Values(MapCase{"AnUnknownDeviceHandsItsButtonOn", {}, 4, 3, 3},
                    MapCase{"ASwappedMapSwapsLeftAndRight", {{4, {3, 2, 1}}}, 4, 1, 3},
                    MapCase{"AButtonPastTheMapIsItsOwn", {{4, {3, 2, 1}}}, 4, 8, 8},
                    MapCase{"AMapDisablingTheButtonGivesNone", {{4, {0, 2, 3}}}, 4, 1, 0},
                    MapCase{"AnotherDevicesMapDoesNotApply", {{4, {3, 2, 1}}}, 5, 1, 1},
                    MapCase{"TheLatestMapOfADeviceHolds", {{4, {3, 2, 1}}, {4, {1, 2, 3}}}, 4, 1, 1},
                    MapCase{"AForgottenDevicesMapNoLongerApplies", {{4, {3, 2, 1}}, {4, {}, true}}, 4, 1, 1},
                    MapCase{"RawButtonZeroIsNone", {}, 4, 0, 0}),
    [](const testing::TestParamInfo<MapCase>& info) { return std::string(info.param.name); });

}  // namespace
