// The list view of the Win32 layer on its own: its column across the whole list, and what typing
// finds. What every platform's list shows its readers and its user: ListBoxContractTest.cpp.
#include "vcl/win32/TextListView.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>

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

    void AppendNumbered(int count)
    {
        for (int i = 0; i < count; ++i)
            list_->Append(std::to_string(list_->Count()) + ",7");
    }

    HWND parent_ = nullptr;
    vcl::TextStore store_;
    std::unique_ptr<TextListView> list_;
};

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
