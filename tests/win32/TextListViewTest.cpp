#include "vcl/win32/TextListView.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using vcl::win32::ReflectedControl;
using vcl::win32::TextListView;

namespace {

// A window holding one list as the main window holds ListBox1: 121 × 97 at (0, 8).
class ListFixture : public testing::Test {
protected:
    void SetUp() override
    {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &ListFixture::ParentProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ListFixture";
        ::RegisterClassExW(&windowClass);
        parent_ = ::CreateWindowExW(0, L"ListFixture", L"List", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
        list_ = std::make_unique<TextListView>(parent_, 1, RECT{0, 8, 121, 105}, store_);
        ::ShowWindow(parent_, SW_SHOWNORMAL);
    }
    void TearDown() override
    {
        list_.reset();
        ::DestroyWindow(parent_);
    }

    static LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        LRESULT result = 0;
        if (ReflectedControl::Reflect(message, wParam, lParam, result))
            return result;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    // The text of a line as any reader of the control gets it.
    std::wstring ItemText(int index) const
    {
        wchar_t buffer[64] = L"?";
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = 64;
        ::SendMessageW(list_->Handle(), LVM_GETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    int ItemCount() const { return static_cast<int>(::SendMessageW(list_->Handle(), LVM_GETITEMCOUNT, 0, 0)); }
    int TopIndex() const { return ListView_GetTopIndex(list_->Handle()); }
    void AppendNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            list_->Append(std::to_string(list_->Count()) + ",7");
    }

    HWND parent_ = nullptr;
    vcl::TextStore store_;
    std::unique_ptr<TextListView> list_;
};

TEST_F(ListFixture, ReadersSeeEveryLineInOrder)
{
    const std::vector<std::string> lines = {"640,-12", "640,-12rklik", "-2147483648,2147483647lklik", "0,0"};
    for (const auto& line : lines)
        list_->Append(line);
    ASSERT_EQ(ItemCount(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ItemText(i), std::wstring(lines[i].begin(), lines[i].end())) << "line " << i;
}

TEST_F(ListFixture, ClearEmptiesTheListAndItsReaders)
{
    AppendNumbered(50);
    ListView_EnsureVisible(list_->Handle(), 49, FALSE);
    list_->Clear();
    EXPECT_EQ(list_->Count(), 0u);
    EXPECT_EQ(ItemCount(), 0);
    EXPECT_EQ(TopIndex(), 0);
    list_->Append("1,2");
    EXPECT_EQ(ItemText(0), L"1,2");
}

struct ScrollCase {
    const char* name;
    int before;     // lines before the user scrolls
    int scrollTo;   // the line the user brings into view, -1 for none
    friend void PrintTo(const ScrollCase& row, std::ostream* out) { *out << row.name; }
};

class Appending : public ListFixture, public testing::WithParamInterface<ScrollCase> {};

// An appended line never moves the list: the user's view stays where it was, at the top or
// further down, and the new lines are there to scroll to.
TEST_P(Appending, LeavesTheViewWhereItWas)
{
    const ScrollCase& row = GetParam();
    AppendNumbered(row.before);
    if (row.scrollTo >= 0)
        ListView_EnsureVisible(list_->Handle(), row.scrollTo, FALSE);
    const int top = TopIndex();
    AppendNumbered(30);
    EXPECT_EQ(TopIndex(), top);
    EXPECT_EQ(ItemCount(), row.before + 30);
    EXPECT_EQ(ItemText(row.before + 29), std::to_wstring(row.before + 29) + L",7");
}

INSTANTIATE_TEST_SUITE_P(ListFixture, Appending,
                         testing::Values(ScrollCase{"empty", 0, -1}, ScrollCase{"fewerThanAPage", 3, -1},
                                         ScrollCase{"atTheTop", 100, -1}, ScrollCase{"scrolledToTheMiddle", 100, 60},
                                         ScrollCase{"scrolledToTheEnd", 100, 99}),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

struct Reach {
    const char* name;
    std::function<void(HWND)> act;
    friend void PrintTo(const Reach& reach, std::ostream* out) { *out << reach.name; }
};

class ReachingTheEnd : public ListFixture, public testing::WithParamInterface<Reach> {};

// Lines appended below the view, which the list shows nothing of, are there as soon as the user
// goes to the end of the list, whichever way.
TEST_P(ReachingTheEnd, ShowsTheLastLine)
{
    AppendNumbered(500);
    GetParam().act(list_->Handle());
    const int top = TopIndex();
    const int page = ListView_GetCountPerPage(list_->Handle());
    EXPECT_GE(top + page, 500) << "top line " << top << ", " << page << " lines a page";
    EXPECT_LE(top, 499);
}

INSTANTIATE_TEST_SUITE_P(
    ListFixture, ReachingTheEnd,
    testing::Values(Reach{"keyEnd", [](HWND list) { ::SendMessageW(list, WM_KEYDOWN, VK_END, 0); }},
                    Reach{"scrollBarPagedDown",
                          [](HWND list) {
                              for (int page = 0; page < 100; ++page)
                                  ::SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
                          }},
                    Reach{"ensureVisible", [](HWND list) { ListView_EnsureVisible(list, 499, FALSE); }}),
    [](const testing::TestParamInfo<Reach>& info) { return std::string(info.param.name); });

TEST_F(ListFixture, ReadersCountEveryLineAlsoBelowTheView)
{
    AppendNumbered(500);
    EXPECT_EQ(ItemCount(), 500);
    EXPECT_EQ(ItemText(499), L"499,7");
}

TEST_F(ListFixture, TheColumnSpansTheListAtAnyWidth)
{
    // Sizes with and without a vertical scroll bar: a line is selected by a click anywhere on it.
    for (int lines : {1, 200}) {
        list_->Clear();
        AppendNumbered(lines);
        RECT client{};
        ::GetClientRect(list_->Handle(), &client);
        EXPECT_EQ(ListView_GetColumnWidth(list_->Handle(), 0), client.right) << lines << " lines";
    }
    ::SetWindowPos(list_->Handle(), nullptr, 0, 0, 200, 97, SWP_NOZORDER | SWP_NOMOVE);
    RECT client{};
    ::GetClientRect(list_->Handle(), &client);
    EXPECT_EQ(ListView_GetColumnWidth(list_->Handle(), 0), client.right);
}

TEST_F(ListFixture, TypingFindsTheNextLineStartingWithTheTypedText)
{
    for (const char* line : {"12,5", "30,1", "31,2", "120,4"})
        list_->Append(line);
    struct Find {
        const wchar_t* typed;
        int start;
        bool wrap;
        int found;
    };
    for (const Find& find : {Find{L"3", 0, true, 1}, Find{L"3", 2, true, 2}, Find{L"12", 1, true, 3},
                             Find{L"12", 1, false, 3}, Find{L"30", 2, true, 1}, Find{L"30", 2, false, -1},
                             Find{L"9", 0, true, -1}}) {
        // The list view's question when the user types: which line, from iStart on, matches.
        NMLVFINDITEMW request{};
        request.hdr = {list_->Handle(), 1, static_cast<UINT>(LVN_ODFINDITEMW)};
        request.iStart = find.start;
        request.lvfi.flags = LVFI_PARTIAL | LVFI_STRING | (find.wrap ? LVFI_WRAP : 0);
        request.lvfi.psz = find.typed;
        EXPECT_EQ(list_->OnNotify(request.hdr), find.found)
            << "typed " << std::string(find.typed, find.typed + wcslen(find.typed)) << " from " << find.start;
    }
}

}  // namespace
