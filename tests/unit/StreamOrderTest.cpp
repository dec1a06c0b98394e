#include "input/x11/StreamOrder.h"

#include <gtest/gtest.h>

namespace {

struct OrderCase {
    uint32_t event;
    uint32_t request;
    bool before;
};

class StreamOrderCases : public testing::TestWithParam<OrderCase> {};

TEST_P(StreamOrderCases, AnEventComesBeforeTheReplyOfEveryRequestTheServerReadAfterIt)
{
    EXPECT_EQ(input::EventBeforeReply(GetParam().event, GetParam().request), GetParam().before)
        << "event " << GetParam().event << ", request " << GetParam().request;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, StreamOrderCases,
    testing::Values(
        // Made while the await before the reading held the connection: the await's number.
        OrderCase{99, 100, true},
        // Made after the reading was taken: the reading's own number, or a later one.
        OrderCase{100, 100, false}, OrderCase{101, 100, false},
        // Long before.
        OrderCase{3, 100, true},
        // Across the wrap of the 32-bit count.
        OrderCase{0xffffffffu, 2, true}, OrderCase{2, 0xffffffffu, false}));

}  // namespace
