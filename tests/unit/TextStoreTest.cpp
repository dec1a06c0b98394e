#include "vcl/TextStore.h"

#include <gtest/gtest.h>

#include <string>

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
