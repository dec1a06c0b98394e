// The list view of the Win32 layer on its own: its column across the whole list, and typing in
// it. What every platform's list shows its readers and its user: ListBoxContractTest.cpp.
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

TEST_F(ListFixture, TypingMovesToNoLine)
{
    // A search would read the lines one by one on the window's thread: at millions, a freeze.
    for (const char* line : {"12,5", "30,1", "31,2", "120,4"})
        list_->Append(line);
    HWND view = list_->Handle();
    ListView_SetItemState(view, 2, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    // As the keyboard types them, one key press each.
    for (wchar_t typed : {L'1', L'3', L'k', L'9'}) {
        ::SendMessageW(view, WM_CHAR, typed, 1);
        const int focused = ListView_GetNextItem(view, -1, LVNI_FOCUSED);
        const int selected = ListView_GetNextItem(view, -1, LVNI_SELECTED);
        EXPECT_EQ(focused, 2) << "typed " << static_cast<char>(typed);
        EXPECT_EQ(selected, 2) << "typed " << static_cast<char>(typed);
    }
}

}  // namespace
