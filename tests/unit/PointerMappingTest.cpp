#include "input/x11/PointerMapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr uint16_t Logical1 = 1 << 8;
constexpr uint16_t Logical2 = 1 << 9;
constexpr uint16_t Logical3 = 1 << 10;

struct MappingCase {
    const char* name;
    std::vector<uint8_t> mapping;
    uint16_t logicalMask;
    bool leftDown;   // physical button 1
    bool rightDown;  // physical button 3
};

class PhysicalButtonCases : public testing::TestWithParam<MappingCase> {};

TEST_P(PhysicalButtonCases, ReadFromTheLogicalMaskThroughTheMapping)
{
    const MappingCase& row = GetParam();
    EXPECT_EQ(input::PhysicalButtonDown(row.mapping, 1, row.logicalMask), row.leftDown);
    EXPECT_EQ(input::PhysicalButtonDown(row.mapping, 3, row.logicalMask), row.rightDown);
}

INSTANTIATE_TEST_SUITE_P(
    Mappings, PhysicalButtonCases,
    testing::Values(MappingCase{"RightHandedLeftHeld", {1, 2, 3, 4, 5}, Logical1, true, false},
                    MappingCase{"RightHandedRightHeld", {1, 2, 3, 4, 5}, Logical3, false, true},
                    // Left-handed: the physical left button acts as the logical right one.
                    MappingCase{"LeftHandedLeftHeld", {3, 2, 1, 4, 5}, Logical3, true, false},
                    MappingCase{"LeftHandedRightHeld", {3, 2, 1, 4, 5}, Logical1, false, true},
                    MappingCase{"LeftHandedBothHeld", {3, 2, 1}, Logical1 | Logical3, true, true},
                    MappingCase{"MiddleHeldIsNeither", {3, 2, 1}, Logical2, false, false},
                    MappingCase{"NoMappingReadsAsIs", {}, Logical1, true, false},
                    MappingCase{"ButtonsPastTheMappingAreTheirOwn", {1}, Logical3, false, true},
                    MappingCase{"DisabledButtonIsNeverDown", {0, 2, 3}, 0xff00, false, true},
                    MappingCase{"LogicalButtonPastFiveHasNoMaskBit", {8, 2, 9}, 0xff00, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct DeviceCase {
    const char* name;
    std::vector<uint8_t> deviceMapping;
    unsigned int raw;
    unsigned int button;
};

class DeviceButtonCases : public testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceButtonCases, RawButtonGoesThroughTheDevicesOwnMapping)
{
    const DeviceCase& row = GetParam();
    EXPECT_EQ(input::DeviceButton(row.deviceMapping, row.raw), row.button);
}

INSTANTIATE_TEST_SUITE_P(
    DeviceMappings, DeviceButtonCases,
    testing::Values(DeviceCase{"Unmapped", {1, 2, 3}, 1, 1},
                    // xinput set-button-map on one mouse, for a left hand
                    DeviceCase{"LeftHandedDeviceLeft", {3, 2, 1}, 1, 3},
                    DeviceCase{"LeftHandedDeviceRight", {3, 2, 1}, 3, 1},
                    DeviceCase{"NoMappingRead", {}, 3, 3},
                    DeviceCase{"PastTheDevicesMapping", {3, 2, 1}, 8, 8},
                    DeviceCase{"DisabledByTheDevice", {0, 2, 3}, 1, 0},
                    DeviceCase{"NoButton", {3, 2, 1}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
