// Where windows open: centred on a monitor, and moved from one monitor to another.
#include "LayerPrinters.h"

#include "vcl/Form.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, CentresOnTheMonitorRoundingTowardZeroAndNeverBeforeItsCorner)
{
    struct Row {
        vcl::TSize outer;
        vcl::TRect monitor;
        vcl::TPoint place;
    };
    const Row rows[] = {
        {{224, 218}, {0, 0, 1024, 768}, {400, 275}},
        {{224, 218}, {0, 0, 1025, 769}, {400, 275}},
        {{224, 218}, {1024, 0, 1024, 768}, {1424, 275}},
        {{224, 218}, {-1280, -200, 1280, 1024}, {-752, 203}},
        {{1100, 218}, {0, 0, 1024, 768}, {0, 275}},
        {{224, 900}, {1024, 0, 1024, 768}, {1424, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vcl::CentredPlace(row.outer, row.monitor), row.place) << row.monitor.left << "," << row.monitor.top;
}

TEST(WindowPlacement, MovesOntoAnotherMonitorAtTheSameRelativePlace)
{
    const vcl::TRect left{0, 0, 1024, 768}, right{1024, 0, 1024, 768}, small{1024, 0, 800, 600}, above{0, -600, 800, 600};
    struct Row {
        vcl::TRect frame;
        vcl::TRect from, to;
        vcl::TPoint place;
    };
    const Row rows[] = {
        {{100, 50, 216, 191}, left, right, {1124, 50}},
        {{1124, 50, 216, 191}, right, left, {100, 50}},
        {{900, 700, 216, 191}, left, small, {1024 + 800 - 216, 600 - 191}},
        {{100, 50, 216, 191}, left, above, {100, -550}},
        {{-150, -20, 216, 191}, left, right, {1024, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(vcl::PlaceOnMonitor(row.frame, row.from, row.to), row.place) << row.frame.left << "," << row.frame.top;
}
