// The list box as its readers and its user find it, on every platform's layer (Qt Widgets here,
// Win32 under Wine): every line there to read and count, also below the lines that show; an
// emptied list empty for its readers too; appending never moves the view; and the last line in
// view whichever way the user goes to the end. When the platform's view hears of new lines:
// vcl/LineCatchUp.h, tested on each platform's view (ListViewTest.cpp,
// tests/win32/TextListViewTest.cpp).
#include "LayerFixture.h"
#include "LayerProbes.h"

#include "vcl/ListBox.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// A list as the main window holds ListBox1: 121 × 97 at (0, 8).
class ListBoxContract : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        list.SetBounds(0, 8, 121, 97);
        form.SetBounds({100, 100}, {200, 120});
        form.Show();
        probe::AwaitShown(list);
    }

    void AppendNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            list.Items().Add(std::to_string(list.Items().Count()) + ",7");
    }

    vcl::TListBox list{form};
};

TEST_F(ListBoxContract, ReadersSeeEveryLineInOrder)
{
    const std::vector<std::string> lines = {"640,-12", "640,-12rklik", "-2147483648,2147483647lklik", "0,0"};
    for (const auto& line : lines)
        list.Items().Add(line);
    probe::AwaitShown(list);
    ASSERT_EQ(probe::ReaderCount(list), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(probe::ReaderText(list, i), lines[i]) << "line " << i;
}

TEST_F(ListBoxContract, ReadersCountEveryLineAlsoBelowTheView)
{
    AppendNumbered(500);
    probe::AwaitShown(list);
    EXPECT_EQ(probe::ReaderCount(list), 500);
    EXPECT_EQ(probe::ReaderText(list, 499), "499,7");
}

TEST_F(ListBoxContract, ClearEmptiesTheListAndItsReaders)
{
    AppendNumbered(50);
    probe::AwaitShown(list);
    probe::GoDown(list, probe::Reach::LineBroughtIntoView, 49);
    ASSERT_GT(probe::TopLine(list), 0);
    list.Items().Clear();
    probe::AwaitShown(list);
    EXPECT_EQ(list.Items().Count(), 0);
    EXPECT_EQ(probe::ReaderCount(list), 0);
    EXPECT_EQ(probe::TopLine(list), 0);
    list.Items().Add("1,2");
    probe::AwaitShown(list);
    EXPECT_EQ(probe::ReaderCount(list), 1);
    EXPECT_EQ(probe::ReaderText(list, 0), "1,2");
}

struct ScrollCase {
    const char* name;
    int before;    // lines before the user scrolls
    int scrollTo;  // the line the user brings into view, -1 for none
    friend void PrintTo(const ScrollCase& row, std::ostream* out) { *out << row.name; }
};

class ListBoxAppending : public ListBoxContract, public testing::WithParamInterface<ScrollCase> {};

// An appended line never moves the list: the user's view stays where it was, at the top or
// further down, and the new lines are there to scroll to.
TEST_P(ListBoxAppending, LeavesTheViewWhereItWas)
{
    const ScrollCase& row = GetParam();
    AppendNumbered(row.before);
    probe::AwaitShown(list);
    if (row.scrollTo >= 0)
        probe::GoDown(list, probe::Reach::LineBroughtIntoView, row.scrollTo);
    const int top = probe::TopLine(list);
    AppendNumbered(30);
    probe::AwaitShown(list);
    EXPECT_EQ(probe::TopLine(list), top);
    EXPECT_EQ(probe::ReaderCount(list), row.before + 30);
    EXPECT_EQ(probe::ReaderText(list, row.before + 29), std::to_string(row.before + 29) + ",7");
}

INSTANTIATE_TEST_SUITE_P(Lines, ListBoxAppending,
                         testing::Values(ScrollCase{"empty", 0, -1}, ScrollCase{"fewerThanAPage", 3, -1},
                                         ScrollCase{"atTheTop", 100, -1}, ScrollCase{"scrolledToTheMiddle", 100, 60},
                                         ScrollCase{"scrolledToTheEnd", 100, 99}),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

struct Reach {
    const char* name;
    probe::Reach how;
    friend void PrintTo(const Reach& reach, std::ostream* out) { *out << reach.name; }
};

class ListBoxReachingTheEnd : public ListBoxContract, public testing::WithParamInterface<Reach> {};

// Lines appended below the view, which the list shows nothing of, are there as soon as the user
// goes to the end of the list, whichever way.
TEST_P(ListBoxReachingTheEnd, ShowsTheLastLine)
{
    AppendNumbered(500);
    probe::AwaitShown(list);
    probe::GoDown(list, GetParam().how, 499);
    const int top = probe::TopLine(list);
    const int page = probe::LinesPerPage(list);
    EXPECT_GT(page, 0);
    EXPECT_GE(top + page, 500) << "top line " << top << ", " << page << " lines a page";
    EXPECT_LE(top, 499);
}

INSTANTIATE_TEST_SUITE_P(Lines, ListBoxReachingTheEnd,
                         testing::Values(Reach{"endKey", probe::Reach::EndKey},
                                         Reach{"scrollBarPagedDown", probe::Reach::ScrollBarPagedDownToTheEnd},
                                         Reach{"broughtIntoView", probe::Reach::LineBroughtIntoView}),
                         [](const testing::TestParamInfo<Reach>& info) { return std::string(info.param.name); });

}  // namespace
