#include "input/x11/RandrVersion.h"

#include <gtest/gtest.h>

namespace {

struct RandrAnswer {
    bool present;
    int major, minor;
    bool monitors;
    const char* said;  // what the shortfall names; "" when there is none
};

class RandrVersionCases : public testing::TestWithParam<RandrAnswer> {};

TEST_P(RandrVersionCases, SaysWhatIsLostOnlyWithoutMonitors)
{
    const RandrAnswer version = GetParam();
    EXPECT_EQ(input::HasMonitors(version.present, version.major, version.minor), version.monitors);
    const std::string shortfall = input::RandrShortfall(version.present, version.major, version.minor);
    if (version.monitors) {
        EXPECT_EQ(shortfall, "");
    } else {
        EXPECT_NE(shortfall.find(version.said), std::string::npos) << shortfall;
        EXPECT_NE(shortfall.find("primary monitor"), std::string::npos) << shortfall;
        EXPECT_EQ(shortfall.find('\n'), std::string::npos) << "one line";
    }
}

INSTANTIATE_TEST_SUITE_P(ServerAnswers, RandrVersionCases,
                         testing::Values(RandrAnswer{false, 0, 0, false, "no RandR"}, RandrAnswer{true, 1, 1, false, "RandR 1.1"},
                                         RandrAnswer{true, 1, 4, false, "RandR 1.4"}, RandrAnswer{true, 1, 5, true, ""},
                                         RandrAnswer{true, 1, 6, true, ""}, RandrAnswer{true, 2, 0, true, ""}));

}  // namespace
