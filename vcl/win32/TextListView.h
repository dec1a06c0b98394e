// The list box's control: an owner-data list view in report view, one column as wide as the
// control and no header, over a packed store of its lines, which its owner keeps. The list view keeps no copy of the
// lines: it asks for the text of a line when it paints it, or when another program (a screen
// reader through MSAA or UI Automation, a test through LVM_GETITEMTEXTW) asks for it. So it
// holds as many lines as its store (2,147,483,647) and shows as many as comctl32 lets it (the
// first 100,000,000), and an append costs the same at any length. Report view rather than list mode: list mode lays lines out in columns side by side and
// scrolls sideways, report view scrolls a single column up and down as a list box does.
#pragma once

#include "vcl/LineCatchUp.h"
#include "vcl/TextStore.h"
#include "vcl/win32/ReflectedControl.h"
#include "vcl/win32/WindowHandle.h"

#include <windows.h>
#include <commctrl.h>

#include <climits>
#include <cstddef>
#include <string_view>

namespace vcl::win32 {

class TextListView final : public ReflectedControl {
public:
    static constexpr size_t MaximumLines = INT_MAX;
    // What comctl32's owner-data list view holds at most (LVM_SETITEMCOUNT's documentation; Wine's
    // has no such limit): past it the list shows its first lines, and the store keeps the rest.
    static constexpr size_t MaximumShown = 100'000'000;

    // A child of parent, whose window procedure passes the list's notifications to
    // ReflectedControl::Reflect, showing the lines of store, which outlives it and changes only
    // through Append and Clear. bounds: in the parent's client coordinates.
    TextListView(HWND parent, int id, const RECT& bounds, TextStore& store);
    ~TextListView() override;
    TextListView(const TextListView&) = delete;
    TextListView& operator=(const TextListView&) = delete;

    HWND Handle() const { return view_.get(); }

    size_t Count() const { return store_.Count(); }
    std::string_view Line(size_t index) const { return store_.Line(index); }
    // Appends at the end; where the list is scrolled to stays as it is. Fails with
    // std::length_error at MaximumLines and std::bad_alloc when memory runs out, changing nothing.
    void Append(std::string_view line);
    void Clear();

    LRESULT OnNotify(const NMHDR& header) override;

private:
    static LRESULT CALLBACK Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void FitColumn();
    // Whether the first line the list view has not heard of would show in it now, or bring its
    // scroll bar.
    bool ShowsNextLine() const;
    // Tells the list view the store's count, if it does not know it yet.
    void CatchUp();
    // Tells the list view a count; false when it refuses it.
    bool SetCount(size_t count);
    // The most lines the list view takes, between a count it took and one it refused.
    size_t MostTaken(size_t taken, size_t refused);
    void StopCatchUpTimer();

    UniqueWindow view_;
    TextStore& store_;
    // The count the list view was last told. It hears of new lines as vcl/LineCatchUp.h says, and
    // also before anyone asks it anything or the user acts on it: every reader's question is a
    // message that passes here first.
    size_t shown_ = 0;
    LineCatchUp schedule_;
    bool catchUpTimerSet_ = false;
    // The most lines the list view takes: comctl32's documented limit, or the most it took when it
    // refused a count, until the list is emptied.
    size_t limit_ = MaximumShown;
    bool catchingUp_ = false;
};

}  // namespace vcl::win32
