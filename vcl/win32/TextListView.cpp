#include "vcl/win32/TextListView.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace vcl::win32 {
namespace {

constexpr UINT_PTR SubclassId = 1;
// The list's own timer on the list view's window, apart from the list view's timers.
constexpr UINT_PTR CatchUpTimerId = 0x4C494E45;

}  // namespace

TextListView::TextListView(HWND parent, int id, const RECT& bounds, TextStore& store)
    : store_(store)
{
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
    ::InitCommonControlsEx(&classes);
    view_.reset(::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA |
                                      LVS_NOCOLUMNHEADER | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                                  bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  ::GetModuleHandleW(nullptr), nullptr));
    if (!view_)
        throw std::runtime_error("cannot create the list");
    // The whole row is the line, as in a list box.
    ListView_SetExtendedListViewStyle(view_.get(), LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    ListView_InsertColumn(view_.get(), 0, &column);
    ::SetWindowSubclass(view_.get(), &TextListView::Subclass, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    Attach(view_.get());
    FitColumn();
}

TextListView::~TextListView()
{
    ::RemoveWindowSubclass(view_.get(), &TextListView::Subclass, SubclassId);
    Detach(view_.get());
}

void TextListView::Append(std::string_view line)
{
    if (store_.Count() >= MaximumLines)
        throw std::length_error("the list is full");
    store_.Reserve(line.size());
    store_.Append(line);
    const int wait = schedule_.WaitAfterLine(ShowsNextLine());
    if (wait == 0)
        CatchUp();
    else if (!catchUpTimerSet_)
        catchUpTimerSet_ = ::SetTimer(view_.get(), CatchUpTimerId, static_cast<UINT>(wait), nullptr) != 0;
}

void TextListView::Clear()
{
    store_.Clear();
    StopCatchUpTimer();
    schedule_.Told();
    shown_ = 0;
    // A list view that refused a count once is asked again: the limit is its own, not the store's.
    limit_ = MaximumShown;
    catchingUp_ = true;
    ListView_SetItemCountEx(view_.get(), 0, 0);
    catchingUp_ = false;
}

bool TextListView::ShowsNextLine() const
{
    // Read from the scroll bar, which the list view keeps at the first line in view (pos) and
    // the lines a page holds (page); asking it costs nothing, unlike a message to the list view.
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_PAGE | SIF_POS;
    if (!::GetScrollInfo(view_.get(), SB_VERT, &scroll) || scroll.nPage == 0)
        return true;
    const size_t page = scroll.nPage;
    return shown_ <= page || shown_ < static_cast<size_t>(std::max(0, scroll.nPos)) + page;
}

void TextListView::StopCatchUpTimer()
{
    if (catchUpTimerSet_)
        ::KillTimer(view_.get(), CatchUpTimerId);
    catchUpTimerSet_ = false;
}

void TextListView::CatchUp()
{
    if (catchingUp_)
        return;
    StopCatchUpTimer();
    schedule_.Told();
    const size_t count = std::min(store_.Count(), limit_);
    if (shown_ == count)
        return;
    catchingUp_ = true;
    if (SetCount(count)) {
        shown_ = count;
    } else {
        // Refused. Lines reach the list view now and then, so the refused count can be far above
        // the last it took, and the limit anywhere between them: the most it takes is sought
        // between the two, and shown. (A refused count has been seen to leave a list view with
        // none, so the count found is set last.)
        limit_ = MostTaken(shown_, count);
        SetCount(limit_);
        shown_ = limit_;
    }
    catchingUp_ = false;
}

bool TextListView::SetCount(size_t count)
{
    // Neither repaints the whole list nor scrolls it: only new lines in view are painted.
    const DWORD flags = LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL;
    return ListView_SetItemCountEx(view_.get(), static_cast<int>(count), flags) != FALSE;
}

size_t TextListView::MostTaken(size_t taken, size_t refused)
{
    while (refused - taken > 1) {
        const size_t middle = taken + (refused - taken) / 2;
        if (SetCount(middle))
            taken = middle;
        else
            refused = middle;
    }
    return taken;
}

LRESULT TextListView::OnNotify(const NMHDR& header)
{
    switch (header.code) {
    case LVN_GETDISPINFOW: {
        LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
        if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
            const size_t index = static_cast<size_t>(item.iItem);
            std::string_view line = item.iItem >= 0 && index < store_.Count() ? store_.Line(index) : std::string_view();
            // Lines are ASCII: each character widens to itself.
            const size_t length = std::min(line.size(), static_cast<size_t>(item.cchTextMax - 1));
            std::copy_n(line.begin(), length, item.pszText);
            item.pszText[length] = L'\0';
        }
        return 0;
    }
    case LVN_ODFINDITEMW:
        // Typing finds no line, as on every platform: a search reads line after line on the
        // window's thread (seconds at millions of entries, with the ticks stalled), and entries
        // are numbers to go through with the arrow keys, not words to type.
        return -1;
    default:
        return 0;
    }
}

void TextListView::FitColumn()
{
    RECT client{};
    ::GetClientRect(view_.get(), &client);
    if (ListView_GetColumnWidth(view_.get(), 0) != client.right)
        ListView_SetColumnWidth(view_.get(), 0, client.right);
}

LRESULT CALLBACK TextListView::Subclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                        DWORD_PTR self)
{
    auto* list = reinterpret_cast<TextListView*>(self);
    if (message == WM_TIMER && wParam == CatchUpTimerId) {
        list->CatchUp();
        return 0;
    }
    // Whoever asks the list view anything, or acts on it, finds every line there.
    const bool asks = (message >= LVM_FIRST && message < LVM_FIRST + 0x100) || message == WM_GETOBJECT;
    const bool acts = (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
                      (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && message != WM_MOUSEMOVE) ||
                      message == WM_NCLBUTTONDOWN || message == WM_VSCROLL || message == WM_SETFOCUS;
    if (asks || acts)
        list->CatchUp();
    const LRESULT result = ::DefSubclassProc(window, message, wParam, lParam);
    // The column follows the width, also when the vertical scroll bar comes or goes.
    if (message == WM_SIZE) {
        list->FitColumn();
        // A taller list shows more lines.
        list->CatchUp();
    }
    return result;
}

}  // namespace vcl::win32
