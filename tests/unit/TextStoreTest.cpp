#include "vcl/TextStore.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Debug builds (the sanitizer build among them) check what release builds trust.
#ifdef NDEBUG
constexpr bool AssertionsOn = false;
#else
constexpr bool AssertionsOn = true;
#endif

}  // namespace

TEST(TextStore, KeepsEveryLineAcrossBlocks)
{
    vcl::TextStore store;
    const size_t count = 3 * vcl::TextStore::LinesPerBlock + 5;
    for (size_t i = 0; i < count; ++i) {
        std::string line = std::to_string(i) + (i % 1000 == 0 ? std::string(300, 'x') : ",") ;
        store.Reserve(line.size());
        store.Append(line);
    }
    ASSERT_EQ(store.Count(), count);
    for (size_t i : {size_t{0}, size_t{1}, vcl::TextStore::LinesPerBlock - 1, vcl::TextStore::LinesPerBlock, count - 1, size_t{1000}})
        EXPECT_EQ(store.Line(i), std::to_string(i) + (i % 1000 == 0 ? std::string(300, 'x') : ",")) << i;
    store.Clear();
    EXPECT_EQ(store.Count(), 0u);
    store.Reserve(0);
    store.Append("");
    EXPECT_EQ(store.Line(0), "");
}

TEST(TextStoreDeathTest, ALineOutsideTheStoreStopsADebugBuildAtTheCall)
{
    if (!AssertionsOn)
        GTEST_SKIP() << "a release build does not check the index";
    // The program has a window and its threads: the check runs in a fresh copy of the test program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    vcl::TextStore store;
    store.Reserve(3);
    store.Append("1,2");
    // Just past the last line, in a block the store does not have, and far past both.
    for (size_t index : {size_t{1}, vcl::TextStore::LinesPerBlock, size_t{1} << 40})
        EXPECT_DEATH(store.Line(index), "a line the store holds") << "line " << index;
    EXPECT_EQ(store.Line(0), "1,2");
}
