// The list past what the list view takes: comctl32's owner-data list view refuses a count above
// its limit (100,000,000, as documented; Wine's has none), and a refused count has been seen to
// leave it with none. Here list views that refuse above a few lines and are then left with none:
// the list shows as many of its first lines as the list view takes, never goes blank, while the
// store keeps every line.
#include "vcl/win32/TextListView.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

using vcl::win32::ReflectedControl;
using vcl::win32::TextListView;

namespace {

constexpr WPARAM Limit = 5;
// The most lines the list view below takes.
WPARAM limit = Limit;

// comctl32 past its limit: the count refused, and the list view left with none.
LRESULT CALLBACK RefuseAboveTheLimit(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (message == LVM_SETITEMCOUNT && wParam > limit) {
        ::DefSubclassProc(window, LVM_SETITEMCOUNT, 0, lParam);
        return FALSE;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (ReflectedControl::Reflect(message, wParam, lParam, result))
        return result;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

HWND MakeParent()
{
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ParentProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ListViewLimitParent";
    ::RegisterClassExW(&windowClass);
    return ::CreateWindowExW(0, L"ListViewLimitParent", L"List", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300,
                             200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// A list of its own in a window of its own, whose list view refuses counts above limit.
class ListViewLimit : public testing::Test {
protected:
    void SetUp() override
    {
        limit = Limit;
        parent_ = MakeParent();
        ASSERT_NE(parent_, nullptr);
        list_ = std::make_unique<TextListView>(parent_, 1, RECT{0, 8, 121, 105}, store_);
        ::SetWindowSubclass(list_->Handle(), &RefuseAboveTheLimit, 7, 0);
    }
    void TearDown() override
    {
        if (list_)
            ::RemoveWindowSubclass(list_->Handle(), &RefuseAboveTheLimit, 7);
        list_.reset();
        if (parent_)
            ::DestroyWindow(parent_);
    }

    void Append(int count, const char* tail)
    {
        for (int i = 0; i < count; ++i)
            list_->Append(std::to_string(i) + tail);
    }
    // How many lines the list view has, and the text of one, as a reader asks for them.
    int Shown() const { return ListView_GetItemCount(list_->Handle()); }
    std::wstring Text(int line) const
    {
        wchar_t text[16] = L"";
        ListView_GetItemText(list_->Handle(), line, 0, text, 16);
        return text;
    }

    HWND parent_ = nullptr;
    vcl::TextStore store_;
    std::unique_ptr<TextListView> list_;
};

TEST_F(ListViewLimit, PastWhatTheListViewTakesItShowsItsFirstLinesAndNeverGoesBlank)
{
    Append(8, ",0");
    EXPECT_EQ(store_.Count(), 8u);
    EXPECT_EQ(Shown(), static_cast<int>(Limit));
    EXPECT_EQ(Text(4), L"4,0");
    // Emptied and filled again below the limit, it shows every line.
    list_->Clear();
    list_->Append("9,9");
    EXPECT_EQ(Shown(), 1);
}

// The list view hears of new lines below the view only now and then: the count it refuses can be
// far above the last it took, and far above its limit. It then shows as many lines as it takes,
// not the count it last took; and a list emptied asks again.
TEST_F(ListViewLimit, AJumpPastTheLimitShowsAsManyLinesAsTheListViewTakes)
{
    limit = 1000;
    Append(3000, ",0");
    EXPECT_EQ(Shown(), 1000);
    EXPECT_EQ(Text(999), L"999,0");

    list_->Clear();
    limit = 2000;
    Append(3000, ",1");
    EXPECT_EQ(Shown(), 2000) << "a limit found before the list was emptied still holds";
}

}  // namespace
