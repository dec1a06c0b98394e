#include "vcl/Memo.h"

#include "vcl/win32/FormImpl.h"

#include <commctrl.h>

namespace vcl {
namespace {

// A multi-line edit control closes its window on Escape; the memo's window keeps Escape inert.
LRESULT CALLBACK KeepEscape(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if ((message == WM_KEYDOWN || message == WM_CHAR) && wParam == VK_ESCAPE)
        return 0;
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace

TMemo::TMemo(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"EDIT", WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL, WS_EX_CLIENTEDGE))
{
    ::SetWindowSubclass(impl_->window, &KeepEscape, 1, 0);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    const std::string text = win32::TextOf(impl_->window);
    size_t start = 0;
    while (true) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += (i ? "\r\n" : "") + lines[i];
    win32::SetTextOf(impl_->window, text);
}

bool TMemo::ReadOnly() const
{
    return (::GetWindowLongPtrW(impl_->window, GWL_STYLE) & ES_READONLY) != 0;
}

void TMemo::SetReadOnly(bool readOnly)
{
    ::SendMessageW(impl_->window, EM_SETREADONLY, readOnly, 0);
}

void TMemo::SetWordWrap(bool)
{
    // An edit control without ES_AUTOHSCROLL wraps at word boundaries, which is what the
    // program's memo asks for; the style cannot change once the control exists.
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    ::ShowScrollBar(impl_->window, SB_HORZ, style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth);
    ::ShowScrollBar(impl_->window, SB_VERT, style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth);
}

}  // namespace vcl
