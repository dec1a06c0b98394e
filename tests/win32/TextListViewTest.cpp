// The list view of the Win32 layer on its own: its column across the whole list, lines below the
// view reaching it later, and typing in it. What every platform's list shows its readers and its user: ListBoxContractTest.cpp.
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

    // How many lines the list view knows of, read from its scroll bar: not a question to the list
    // view, which would bring it up to date first.
    int KnownLines() const
    {
        SCROLLINFO scroll{};
        scroll.cbSize = sizeof scroll;
        scroll.fMask = SIF_RANGE;
        if (!::GetScrollInfo(list_->Handle(), SB_VERT, &scroll))
            return -1;
        return scroll.nMax + 1;
    }
    // Handles the thread's messages, as the program's loop does, until the list view knows of
    // lines lines; 5 s at most on a busy machine.
    void AwaitKnownLines(int lines) const
    {
        const DWORD start = ::GetTickCount();
        while (KnownLines() != lines && ::GetTickCount() - start < 5000) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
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

TEST_F(ListFixture, LinesBelowTheViewReachTheListViewUnasked)
{
    AppendNumbered(100);
    ASSERT_EQ(ListView_GetItemCount(list_->Handle()), 100) << "asked, the list view has every line";
    ASSERT_EQ(KnownLines(), 100);
    // Below the view of a long list scrolled to its top: what shows stays the same, and still the
    // list view hears of them, for the scroll range and for whatever reads it without asking.
    AppendNumbered(3);
    AwaitKnownLines(103);
    EXPECT_EQ(KnownLines(), 103) << "without anyone asking, within the catch-up time";
    EXPECT_EQ(ListView_GetTopIndex(list_->Handle()), 0) << "appending does not scroll";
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
