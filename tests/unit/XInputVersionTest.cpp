#include "input/x11/XInputVersion.h"

#include <gtest/gtest.h>

namespace {

struct XInputAnswer {
    int major, minor;
    bool duringGrabs;
};

class XInputVersionCases : public testing::TestWithParam<XInputAnswer> {};

TEST_P(XInputVersionCases, SaysWhatIsLostOnlyWhenRawEventsStopDuringGrabs)
{
    const XInputAnswer version = GetParam();
    EXPECT_EQ(input::RawEventsDuringGrabs(version.major, version.minor), version.duringGrabs);
    const std::string shortfall = input::XInputShortfall(version.major, version.minor);
    if (version.duringGrabs) {
        EXPECT_EQ(shortfall, "");
    } else {
        EXPECT_NE(shortfall.find("XInput " + std::to_string(version.major) + "." + std::to_string(version.minor)),
                  std::string::npos)
            << shortfall;
        EXPECT_NE(shortfall.find("grab"), std::string::npos) << shortfall;
        EXPECT_EQ(shortfall.find('\n'), std::string::npos) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(ServerAnswers, XInputVersionCases,
                         testing::Values(XInputAnswer{2, 0, false}, XInputAnswer{2, 1, true}, XInputAnswer{2, 2, true},
                                         XInputAnswer{2, 4, true}, XInputAnswer{3, 0, true}));

}  // namespace

TEST(XInputVersion, AnnouncesAVersionThatGetsRawEventsDuringGrabs)
{
    EXPECT_TRUE(input::RawEventsDuringGrabs(input::AnnouncedXInputMajor, input::AnnouncedXInputMinor));
}
