#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/PeriodicTick.h"
#include "vcl/win32/Utf16.h"

#include <algorithm>
#include <cwchar>
#include <optional>
#include <stdexcept>
#include <utility>

namespace vcl {
namespace {

constexpr wchar_t ClassName[] = L"Mivoro.Form";
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// Where a scroll bar's thumb goes for a scroll request; lines are 8 designed pixels.
int ScrolledTo(HWND window, int bar, WORD request, int dpi)
{
    SCROLLINFO info{sizeof info, SIF_ALL};
    ::GetScrollInfo(window, bar, &info);
    const int line = ::MulDiv(8, dpi, 96);
    switch (request) {
    case SB_LINEUP: return info.nPos - line;
    case SB_LINEDOWN: return info.nPos + line;
    case SB_PAGEUP: return info.nPos - static_cast<int>(info.nPage);
    case SB_PAGEDOWN: return info.nPos + static_cast<int>(info.nPage);
    case SB_TOP: return info.nMin;
    case SB_BOTTOM: return info.nMax;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return info.nTrackPos;
    default: return info.nPos;
    }
}

// The show command the program was started with, which SW_SHOWDEFAULT stands for on Windows (Wine
// shows a window normal for SW_SHOWDEFAULT whatever the program was started with).
int StartupShowCommand()
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW) || startup.wShowWindow == SW_SHOWDEFAULT)
        return SW_SHOWNORMAL;
    return startup.wShowWindow;
}

TForm* FormOf(HWND window)
{
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

// A scroll bar's thumb moved by the amount, within its range, with the controls placed after it.
void ScrollBy(TForm::Impl& form, int bar, int amount)
{
    if (amount == 0)
        return;
    SCROLLINFO info{sizeof info, SIF_POS};
    ::GetScrollInfo(form.window.get(), bar, &info);
    info.nPos += amount;
    ::SetScrollInfo(form.window.get(), bar, &info, TRUE);
    win32::UpdateScrollBars(form);
}

// Scrolls the form so that the control that has the focus lies in its client area, as far as it
// fits: a keyboard user sees what Tab, an arrow key or an access key has moved to.
void ScrollFocusIntoView(TForm::Impl& form)
{
    HWND window = form.window.get();
    HWND control = ::GetFocus();
    if (!control || !::IsChild(window, control))
        return;
    // The form's own child that holds it (an edit control inside another control).
    while (::GetParent(control) != window)
        control = ::GetParent(control);
    RECT rect{};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    RECT client{};
    ::GetClientRect(window, &client);
    // Past the far edge: its far side to it; before the near edge, or larger than the client:
    // its near side to it.
    const auto needed = [](LONG low, LONG high, LONG size) -> int {
        if (low < 0 || high - low > size)
            return low;
        return high > size ? high - size : 0;
    };
    ScrollBy(form, SB_HORZ, needed(rect.left, rect.right, client.right));
    ScrollBy(form, SB_VERT, needed(rect.top, rect.bottom, client.bottom));
}

// Gives the control the focus as the dialog manager does: an edit control's text selected.
void FocusControl(HWND control)
{
    if (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(control, EM_SETSEL, 0, -1);
    ::SetFocus(control);
}

}  // namespace

namespace win32 {

void MarkDefaultButton(TForm::Impl& form)
{
    HWND focus = ::GetFocus();
    if (!focus || (focus != form.window.get() && !::IsChild(form.window.get(), focus)) || focus == form.markedFocus)
        return;
    form.markedFocus = focus;
    for (const TControl::Impl* control : form.controls) {
        const LRESULT code = ::SendMessageW(control->window, WM_GETDLGCODE, 0, 0);
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        const bool marked = (code & DLGC_DEFPUSHBUTTON) != 0;
        if (marked != (control->window == focus))
            ::SendMessageW(control->window, BM_SETSTYLE, marked ? BS_PUSHBUTTON : BS_DEFPUSHBUTTON, TRUE);
    }
}

}  // namespace win32

namespace {

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (win32::ReflectedControl::Reflect(message, wParam, lParam, result))
        return result;
    TForm* form = FormOf(window);
    switch (message) {
    case WM_COMMAND:
        // Escape (IDCANCEL from the dialog manager) and Enter with no default button do nothing.
        return 0;
    case WM_NEXTDLGCTL: {
        // Asked by the dialog manager (arrow keys) and by a multi-line edit control (Tab, which it
        // takes from the dialog manager): the control given, or the next or previous in tab order.
        HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : ::GetNextDlgTabItem(window, ::GetFocus(), wParam != 0);
        if (next && ::IsChild(window, next))
            FocusControl(next);
        if (form) {
            win32::MarkDefaultButton(form->Platform());
            ScrollFocusIntoView(form->Platform());
        }
        return 0;
    }
    case DM_GETDEFID: {
        // No button is the default one: Enter clicks the push button that has the focus, however
        // it came there (the dialog manager makes a button the default only when Tab reaches it).
        HWND focus = ::GetFocus();
        if (focus && ::IsChild(window, focus) &&
            (::SendMessageW(focus, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
    }
    case WM_ENTERIDLE:
        // A message box or menu of the system over this window has an empty queue: the ticks that
        // waited for its input and painting run now.
        win32::PeriodicTick::RunDue();
        return 0;
    case WM_CLOSE:
        if (!form)
            break;
        if (form->Modal()) {
            form->SetModalResult(mrCancel);
        } else {
            form->Hide();
            if (form->OnClosed)
                form->OnClosed();
        }
        return 0;
    case WM_ACTIVATE:
        if (form) {
            // The focus comes back to the control that had it when the window was last left, and
            // at first to the first control in tab order.
            HWND& remembered = form->Platform().focus;
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = ::GetFocus();
                if (focus && ::IsChild(window, focus))
                    remembered = focus;
            } else {
                if (!remembered || !::IsChild(window, remembered) || !::IsWindowEnabled(remembered))
                    remembered = ::GetNextDlgTabItem(window, nullptr, FALSE);
                if (remembered)
                    ::SetFocus(remembered);
                win32::MarkDefaultButton(form->Platform());
            }
        }
        return 0;
    case WM_DPICHANGED:
        if (form) {
            // Onto a monitor of another DPI: the design scaled to it, where the system suggests,
            // scrolled as far into it as before.
            const UINT before = form->Platform().dpi;
            form->Platform().dpi = HIWORD(wParam);
            POINT& scroll = form->Platform().scroll;
            for (const auto& [bar, position] : {std::pair{SB_HORZ, &scroll.x}, std::pair{SB_VERT, &scroll.y}}) {
                *position = ::MulDiv(*position, static_cast<int>(HIWORD(wParam)), static_cast<int>(before));
                SCROLLINFO info{sizeof info, SIF_POS};
                info.nPos = *position;
                ::SetScrollInfo(window, bar, &info, FALSE);
            }
            form->SetFont(form->Font());
            win32::SetIcons(form->Platform());
            // What a control measures or draws at its own size (labels, the help glyph).
            for (const TControl::Impl* control : form->Platform().controls) {
                if (control->dpiChanged)
                    control->dpiChanged();
            }
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                           suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            win32::PlaceAll(*form);
        }
        return 0;
    case WM_SIZE:
        if (form) {
            // Controls aligned to the top span the client's width.
            for (TControl* control : form->Platform().alignedTop) {
                TRect designed = control->BoundsRect();
                designed.width = ::MulDiv(LOWORD(lParam), 96, static_cast<int>(form->Platform().dpi));
                control->SetBounds(designed.left, designed.top, designed.width, designed.height);
            }
            win32::UpdateScrollBars(form->Platform());
        }
        break;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (form) {
            // The wheel's lines, as the user has set them, of 8 designed pixels; a tilt or Shift
            // with the wheel scrolls sideways. A tilt to the right and a turn away from the user
            // give a positive delta: right and up.
            const bool sideways = message == WM_MOUSEHWHEEL || (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT);
            const int bar = sideways ? SB_HORZ : SB_VERT;
            UINT lines = 3;
            ::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
            SCROLLINFO info{sizeof info, SIF_PAGE};
            ::GetScrollInfo(window, bar, &info);
            const int step = lines == WHEEL_PAGESCROLL ? static_cast<int>(info.nPage)
                                                       : static_cast<int>(lines) * ::MulDiv(8, static_cast<int>(form->Platform().dpi), 96);
            const int amount = ::MulDiv(GET_WHEEL_DELTA_WPARAM(wParam), step, WHEEL_DELTA);
            ScrollBy(form->Platform(), bar, message == WM_MOUSEHWHEEL ? amount : -amount);
        }
        return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (form) {
            const int bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
            SCROLLINFO info{sizeof info, SIF_POS};
            info.nPos = ScrolledTo(window, bar, LOWORD(wParam), static_cast<int>(form->Platform().dpi));
            ::SetScrollInfo(window, bar, &info, TRUE);
            win32::UpdateScrollBars(form->Platform());
        }
        return 0;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void RegisterFormClass()
{
    static const ATOM atom = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &FormProcedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = ClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    if (!atom)
        throw std::runtime_error("cannot register the form's window class");
}

RECT OuterFor(SIZE client, UINT dpi)
{
    RECT outer{0, 0, client.cx, client.cy};
    ::AdjustWindowRectExForDpi(&outer, FrameStyle, FALSE, 0, dpi);
    return outer;
}

TRect ToRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

}  // namespace

TForm::TForm()
    : impl_(std::make_unique<Impl>())
{
    RegisterFormClass();
    impl_->form = this;
    impl_->window.reset(::CreateWindowExW(0, ClassName, L"", FrameStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
                                          nullptr, ::GetModuleHandleW(nullptr), nullptr));
    if (!impl_->window)
        throw std::runtime_error("cannot create a window");
    ::SetWindowLongPtrW(impl_->window.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    impl_->dpi = ::GetDpiForWindow(impl_->window.get());
    SetFont(TFont{});
    win32::SetIcons(*impl_);
}

TForm::~TForm()
{
    ::SetWindowLongPtrW(impl_->window.get(), GWLP_USERDATA, 0);
}

std::string TForm::Name() const
{
    return impl_->name;
}

void TForm::SetName(const std::string& name)
{
    impl_->name = name;
}

std::string TForm::Caption() const
{
    return win32::TextOf(impl_->window.get());
}

void TForm::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window.get(), caption);
}

TFont TForm::Font() const
{
    return impl_->described;
}

void TForm::SetFont(const TFont& font)
{
    impl_->described = font;
    win32::UniqueFont made(::CreateFontW(::MulDiv(font.height, static_cast<int>(impl_->dpi), 96), 0, 0, 0, FW_NORMAL,
                                         FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                         DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, win32::Widen(font.name).c_str()));
    // The controls take the new font before the old one goes: a control never holds a deleted one.
    for (const TControl::Impl* control : impl_->controls)
        ::SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    impl_->font = std::move(made);
}

void TForm::SetBounds(TPoint place, TSize clientSize)
{
    const RECT outer = OuterFor({win32::Scaled(*this, clientSize.width), win32::Scaled(*this, clientSize.height)},
                                impl_->dpi);
    ::SetWindowPos(impl_->window.get(), nullptr, place.x, place.y, outer.right - outer.left, outer.bottom - outer.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

TRect TForm::BoundsRect() const
{
    RECT rect{};
    ::GetWindowRect(impl_->window.get(), &rect);
    return ToRect(rect);
}

TSize TForm::ClientSize() const
{
    RECT rect{};
    ::GetClientRect(impl_->window.get(), &rect);
    return {::MulDiv(rect.right, 96, static_cast<int>(impl_->dpi)), ::MulDiv(rect.bottom, 96, static_cast<int>(impl_->dpi))};
}

void TForm::SetAlign(TControl& control, TAlign align)
{
    auto& aligned = impl_->alignedTop;
    aligned.erase(std::remove(aligned.begin(), aligned.end(), &control), aligned.end());
    if (align == TAlign::alTop) {
        aligned.push_back(&control);
        const TRect designed = control.BoundsRect();
        control.SetBounds(0, designed.top, ClientSize().width, designed.height);
    }
}

void TForm::SetTabOrder(const std::vector<TControl*>& order)
{
    // The dialog manager moves the focus through the children in their window order.
    HWND previous = HWND_TOP;
    for (TControl* control : order) {
        HWND window = control->Platform().window;
        ::SetWindowLongPtrW(window, GWL_STYLE, ::GetWindowLongPtrW(window, GWL_STYLE) | WS_TABSTOP);
        ::SetWindowPos(window, previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = window;
    }
}

void TForm::SelectNext(bool forward)
{
    HWND next = ::GetNextDlgTabItem(impl_->window.get(), ::GetFocus(), !forward);
    if (next)
        ::SetFocus(next);
    win32::MarkDefaultButton(*impl_);
    ScrollFocusIntoView(*impl_);
}

void TForm::Show()
{
    HWND window = impl_->window.get();
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && position_ == TPosition::poScreenCenter) {
        // On the main window's monitor: centred there the first time, and at every later opening
        // moved onto it from wherever it was left (a monitor since unplugged, another one).
        MONITORINFO target{sizeof target};
        ::GetMonitorInfoW(::MonitorFromWindow(win32::WindowOf(*main), MONITOR_DEFAULTTOPRIMARY), &target);
        const TRect frame = BoundsRect();
        RECT outer{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
        HMONITOR lies = ::MonitorFromRect(&outer, MONITOR_DEFAULTTONULL);
        MONITORINFO from{sizeof from};
        ::GetMonitorInfoW(::MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &from);
        std::optional<TPoint> place;
        if (!impl_->shownBefore)
            place = CentredPlace(frame.Size(), ToRect(target.rcMonitor));
        else if (!lies || !::EqualRect(&from.rcMonitor, &target.rcMonitor))
            place = PlaceOnMonitor(frame, ToRect(from.rcMonitor), ToRect(target.rcMonitor));
        if (place)
            ::SetWindowPos(window, nullptr, place->x, place->y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // The main window's first showing follows the show command the program was started with.
    const bool first = main == this && !impl_->shownBefore;
    impl_->shownBefore = true;
    if (!::IsWindowEnabled(window)) {
        // A modal window of the program is open over this one and keeps the keyboard: shown and
        // raised, but not activated (its owned modal window stays above it).
        ::ShowWindow(window, SW_SHOWNA);
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return;
    }
    if (first) {
        // As the program was started (a shortcut's "Run: Minimized", start /min): a command that
        // does not activate leaves the keyboard with the program that started it; one that does
        // takes the foreground its starter handed on (which Wine does not always give by itself).
        const int command = StartupShowCommand();
        ::ShowWindow(window, command);
        switch (command) {
        case SW_HIDE:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
        case SW_FORCEMINIMIZE: return;
        default: break;
        }
    } else {
        ::ShowWindow(window, SW_SHOW);
    }
    ::SetForegroundWindow(window);
    ::BringWindowToTop(window);
}

void TForm::Hide()
{
    ::ShowWindow(impl_->window.get(), SW_HIDE);
}

bool TForm::Visible() const
{
    return ::IsWindowVisible(impl_->window.get()) != FALSE;
}

bool TForm::Enabled() const
{
    return ::IsWindowEnabled(impl_->window.get()) != FALSE;
}

void TForm::SetEnabled(bool enabled)
{
    ::EnableWindow(impl_->window.get(), enabled);
}

void TForm::Close()
{
    ::SendMessageW(impl_->window.get(), WM_CLOSE, 0, 0);
}

int TForm::ShowModal()
{
    if (Visible() || !Enabled() || modal_)
        throw EInvalidOperation::VisibleWindowModal();
    HWND window = impl_->window.get();
    HWND active = ::GetActiveWindow();
    // Every other visible, enabled window of the program takes no input while this one is open.
    std::vector<HWND> disabled;
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && main->Visible() && main->Enabled()) {
        disabled.push_back(win32::WindowOf(*main));
        ::EnableWindow(disabled.back(), FALSE);
    }
    modal_ = true;
    modalResult_ = mrNone;
    Show();
    MSG message;
    while (modalResult_ == mrNone) {
        const BOOL got = win32::PeriodicTick::NextMessage(message);
        if (got <= 0) {
            // The program is ending: the quit goes on to the main loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            modalResult_ = mrCancel;
            break;
        }
        win32::DispatchToForms(message);
    }
    // What the windowing system has still to say about this window's opening is heard while it
    // still has the keyboard (a wait that returns at once takes it in, whatever messages wait):
    // Wine's X11 driver, hearing late that the main window lost the X focus when this one opened,
    // would otherwise take it for a loss of the keyboard to another program once the main window
    // is active again, and leave the keyboard with no window.
    ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
    for (HWND other : disabled)
        ::EnableWindow(other, TRUE);
    // The window that was active before takes the keyboard back while this one still shows, as
    // the dialog manager's EndDialog does, so that the keyboard never passes through no window.
    if (active && active != window && ::IsWindow(active))
        ::SetActiveWindow(active);
    Hide();
    modal_ = false;
    return modalResult_;
}

void TForm::EndModalLoop()
{
    // Wakes the modal loop, which then sees the result.
    ::PostMessageW(impl_->window.get(), WM_NULL, 0, 0);
}

namespace win32 {

HWND WindowOf(const TForm& form)
{
    return form.Platform().window.get();
}

void DispatchToForms(MSG& message)
{
    // Tab, Enter, Space and the access keys go to the dialog manager of the form they are for.
    HWND root = message.hwnd ? ::GetAncestor(message.hwnd, GA_ROOT) : nullptr;
    wchar_t className[32] = L"";
    const bool toForm = root && ::GetClassNameW(root, className, 32) && std::wcscmp(className, ClassName) == 0;
    TForm* form = toForm ? FormOf(root) : nullptr;
    if (toForm && ::IsDialogMessageW(root, &message)) {
        if (form) {
            win32::MarkDefaultButton(form->Platform());
            ScrollFocusIntoView(form->Platform());
        }
        return;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    // The focus may have moved by the mouse (a click on a button takes it).
    if (form && FormOf(root) == form)
        win32::MarkDefaultButton(form->Platform());
}

void SetIcons(TForm::Impl& form)
{
    // The program's MAINICON at the sizes the system asks for at the window's DPI: the large one
    // for Alt+Tab and the taskbar, the small one for the caption. A module without it (a test)
    // gets the application's picture.
    const int dpi = static_cast<int>(form.dpi);
    const auto load = [dpi](int metric) {
        const int size = ::GetSystemMetricsForDpi(metric, dpi);
        return static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, size, size, 0));
    };
    UniqueIcon big(load(SM_CXICON));
    UniqueIcon small(load(SM_CXSMICON));
    if (!big || !small)
        return;
    HWND window = form.window.get();
    ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    form.bigIcon = std::move(big);
    form.smallIcon = std::move(small);
}

void PlaceAll(TForm& form)
{
    for (const TControl::Impl* control : form.Platform().controls)
        Place(form.Platform(), *control);
    UpdateScrollBars(form.Platform());
}

bool AlignedTop(const TForm::Impl& form, const TControl::Impl& control)
{
    return std::any_of(form.alignedTop.begin(), form.alignedTop.end(),
                       [&control](TControl* top) { return &top->Platform() == &control; });
}

void UpdateScrollBars(TForm::Impl& form)
{
    // The area the controls cover, from the client's corner; controls aligned to the top follow
    // the client's width and only their height counts.
    HWND window = form.window.get();
    int right = 0, bottom = 0;
    for (const TControl::Impl* control : form.controls) {
        const TRect& designed = control->designed;
        if (!AlignedTop(form, *control))
            right = std::max(right, designed.left + designed.width);
        bottom = std::max(bottom, designed.top + designed.height);
    }
    const int dpi = static_cast<int>(form.dpi);
    const SIZE extent{::MulDiv(right, dpi, 96), ::MulDiv(bottom, dpi, 96)};
    // The client as it is without scroll bars; a bar that comes narrows it for the other one.
    RECT client{};
    ::GetClientRect(window, &client);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const int barWidth = ::GetSystemMetricsForDpi(SM_CXVSCROLL, static_cast<UINT>(dpi));
    const int barHeight = ::GetSystemMetricsForDpi(SM_CYHSCROLL, static_cast<UINT>(dpi));
    const int width = client.right + ((style & WS_VSCROLL) ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) ? barHeight : 0);
    bool horizontal = extent.cx > width;
    const bool vertical = extent.cy > (horizontal ? height - barHeight : height);
    horizontal = extent.cx > (vertical ? width - barWidth : width);
    // The system hides a bar whose page holds its whole range.
    const auto set = [window](int bar, int range, int page) {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE};
        info.nMax = range - 1;
        info.nPage = static_cast<UINT>(std::max(0, page));
        ::SetScrollInfo(window, bar, &info, TRUE);
    };
    set(SB_HORZ, extent.cx, vertical ? width - barWidth : width);
    set(SB_VERT, extent.cy, horizontal ? height - barHeight : height);
    POINT scroll{};
    SCROLLINFO position{sizeof position, SIF_POS};
    if (::GetScrollInfo(window, SB_HORZ, &position))
        scroll.x = position.nPos;
    if (::GetScrollInfo(window, SB_VERT, &position))
        scroll.y = position.nPos;
    if (scroll.x == form.scroll.x && scroll.y == form.scroll.y)
        return;
    form.scroll = scroll;
    for (const TControl::Impl* control : form.controls)
        Place(form, *control);
}

}  // namespace win32
}  // namespace vcl
