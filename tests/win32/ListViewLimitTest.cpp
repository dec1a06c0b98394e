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
    return ::CreateWindowExW(0, L"ListViewLimitParent", L"List", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100,
                                    300, 200, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

TEST(ListViewLimit, PastWhatTheListViewTakesItShowsItsFirstLinesAndNeverGoesBlank)
{
    limit = Limit;
    HWND parent = MakeParent();
    ASSERT_NE(parent, nullptr);
    vcl::TextStore store;
    {
        TextListView list(parent, 1, RECT{0, 8, 121, 105}, store);
        ::SetWindowSubclass(list.Handle(), &RefuseAboveTheLimit, 7, 0);
        for (int i = 0; i < 8; ++i)
            list.Append(std::to_string(i) + ",0");
        EXPECT_EQ(store.Count(), 8u);
        EXPECT_EQ(ListView_GetItemCount(list.Handle()), static_cast<int>(Limit));
        wchar_t text[16] = L"";
        ListView_GetItemText(list.Handle(), 4, 0, text, 16);
        EXPECT_STREQ(text, L"4,0");
        // Emptied and filled again below the limit, it shows every line.
        list.Clear();
        list.Append("9,9");
        EXPECT_EQ(ListView_GetItemCount(list.Handle()), 1);
        ::RemoveWindowSubclass(list.Handle(), &RefuseAboveTheLimit, 7);
    }
    ::DestroyWindow(parent);
}

// The list view hears of new lines below the view only now and then: the count it refuses can be
// far above the last it took, and far above its limit. It then shows as many lines as it takes,
// not the count it last took; and a list emptied asks again.
TEST(ListViewLimit, AJumpPastTheLimitShowsAsManyLinesAsTheListViewTakes)
{
    limit = 1000;
    HWND parent = MakeParent();
    ASSERT_NE(parent, nullptr);
    vcl::TextStore store;
    {
        TextListView list(parent, 1, RECT{0, 8, 121, 105}, store);
        ::SetWindowSubclass(list.Handle(), &RefuseAboveTheLimit, 7, 0);
        for (int i = 0; i < 3000; ++i)
            list.Append(std::to_string(i) + ",0");
        EXPECT_EQ(ListView_GetItemCount(list.Handle()), 1000);
        wchar_t text[16] = L"";
        ListView_GetItemText(list.Handle(), 999, 0, text, 16);
        EXPECT_STREQ(text, L"999,0");

        list.Clear();
        limit = 2000;
        for (int i = 0; i < 3000; ++i)
            list.Append(std::to_string(i) + ",1");
        EXPECT_EQ(ListView_GetItemCount(list.Handle()), 2000) << "a limit found before the list was emptied still holds";
        ::RemoveWindowSubclass(list.Handle(), &RefuseAboveTheLimit, 7);
    }
    ::DestroyWindow(parent);
}

}  // namespace
