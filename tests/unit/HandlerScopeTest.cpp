#include "input/Input.h"
#include "vcl/Application.h"

#include <gtest/gtest.h>

// A reading stamped in one stretch of a handler must never answer another stretch: not the next
// handler, not a handler that a nested loop runs, and not the outer handler once that returns.
TEST(HandlerScope, EveryStretchOfAHandlerHasAStampOfItsOwn)
{
    EXPECT_EQ(input::HandlerStamp(), 0u) << "outside any handler every question reads afresh";
    uint64_t first = 0;
    {
        input::HandlerScope tick;
        first = input::HandlerStamp();
        EXPECT_NE(first, 0u);
        EXPECT_EQ(input::HandlerStamp(), first) << "the same handler keeps its reading";
    }
    EXPECT_EQ(input::HandlerStamp(), 0u);
    input::HandlerScope click;
    const uint64_t outer = input::HandlerStamp();
    uint64_t nested = 0;
    {
        input::HandlerScope tickInModalLoop;
        nested = input::HandlerStamp();
    }
    const uint64_t outerAgain = input::HandlerStamp();
    EXPECT_NE(outerAgain, 0u);
    for (uint64_t other : {first, outer, nested})
        EXPECT_NE(outerAgain, other);
    EXPECT_NE(outer, first);
    EXPECT_NE(nested, outer);
}

// The component layer runs every handler in a scope of its own, as the program sets it up: a
// timer's tick and a handler that a nested loop runs inside it read the desktop apart, and what
// runs outside any handler reads afresh.
TEST(HandlerScope, EveryHandlerTheComponentLayerRunsHasAStampOfItsOwn)
{
    uint64_t outer = 0, nested = 0, outerAfterNested = 0, next = 0;
    vcl::RunGuarded([&] {
        outer = input::HandlerStamp();
        vcl::RunGuarded([&] { nested = input::HandlerStamp(); });
        outerAfterNested = input::HandlerStamp();
    });
    EXPECT_EQ(input::HandlerStamp(), 0u);
    vcl::RunGuarded([&] { next = input::HandlerStamp(); });
    for (uint64_t stamp : {outer, nested, outerAfterNested, next})
        EXPECT_NE(stamp, 0u) << "a handler runs in a scope";
    EXPECT_NE(nested, outer);
    EXPECT_NE(outerAfterNested, nested);
    EXPECT_NE(next, outer);
    EXPECT_NE(next, outerAfterNested);
}
