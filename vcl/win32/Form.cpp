#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/PeriodicTick.h"
#include "vcl/win32/Utf16.h"

#include <algorithm>
#include <optional>
#include <string>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vcl {
namespace {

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

// The face the system draws a font of that name in. "MS Sans Serif" is a bitmap font on Windows:
// at more than 96 DPI it comes at its nearest bitmap size or doubled, without ClearType; the same
// face in TrueType, with the same metrics, is "Microsoft Sans Serif".
std::wstring FaceOf(const std::string& name)
{
    return name == "MS Sans Serif" ? L"Microsoft Sans Serif" : win32::Widen(name);
}

TRect ToRect(const RECT& rect)
{
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// On the main window's monitor: centred there the first time, and at every later opening moved
// onto it from wherever it was left (a monitor since unplugged, another one).
void MoveOntoMonitorOf(const TForm& form, const TForm& main, bool shownBefore)
{
    MONITORINFO target{sizeof target};
    ::GetMonitorInfoW(::MonitorFromWindow(win32::WindowOf(main), MONITOR_DEFAULTTOPRIMARY), &target);
    const TRect frame = form.BoundsRect();
    RECT outer{frame.left, frame.top, frame.left + frame.width, frame.top + frame.height};
    HMONITOR lies = ::MonitorFromRect(&outer, MONITOR_DEFAULTTONULL);
    MONITORINFO from{sizeof from};
    ::GetMonitorInfoW(::MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &from);
    std::optional<TPoint> place;
    if (!shownBefore)
        place = CentredPlace(frame.Size(), ToRect(target.rcMonitor));
    else if (!lies || !::EqualRect(&from.rcMonitor, &target.rcMonitor))
        place = PlaceOnMonitor(frame, ToRect(from.rcMonitor), ToRect(target.rcMonitor));
    if (place)
        ::SetWindowPos(win32::WindowOf(form), nullptr, place->x, place->y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The main window's first showing, as the program was started (a shortcut's "Run: Minimized",
// start /min): a command that does not activate leaves the keyboard with the program that started
// it; one that does takes the foreground its starter handed on (which Wine does not always give by
// itself).
void ShowAsStarted(HWND window)
{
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
    ::SetForegroundWindow(window);
    ::BringWindowToTop(window);
}

// The program's windows, other than the modal one, that take input now: every one of them waits
// while the modal window is open, the owner and any other window the program has open.
struct EnabledWindows {
    HWND modal;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectEnabledWindow(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<EnabledWindows*>(context);
    if (window != search.modal && ::IsWindowVisible(window) && ::IsWindowEnabled(window))
        search.found.push_back(window);
    return TRUE;
}

std::vector<HWND> OtherEnabledWindows(HWND modal)
{
    EnabledWindows search{modal, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &CollectEnabledWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

TForm::TForm()
    : impl_(std::make_unique<Impl>())
{
    impl_->form = this;
    impl_->window.reset(::CreateWindowExW(0, win32::FormClassName(), L"", win32::FormFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0, nullptr,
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
    win32::UniqueFont made = win32::MakeFont(font, impl_->dpi);
    // A font the system cannot make leaves the window as it was.
    if (!made)
        return;
    impl_->described = font;
    // The controls take the new font before the old one goes: a control never holds a deleted one.
    for (const TControl::Impl* control : impl_->controls)
        ::SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    impl_->font = std::move(made);
}

void TForm::SetBounds(TPoint place, TSize clientSize)
{
    ::SetWindowPos(impl_->window.get(), nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    win32::FitDesignedClient(*impl_, clientSize);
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
    win32::FollowFocus(*impl_);
}

void TForm::Show()
{
    HWND window = impl_->window.get();
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && position_ == TPosition::poScreenCenter)
        MoveOntoMonitorOf(*this, *main, impl_->shownBefore);
    const bool first = !impl_->shownBefore;
    impl_->shownBefore = true;
    if (first && main == this) {
        ShowAsStarted(window);
    } else if ((first || modal_) && ::IsWindowEnabled(window)) {
        // Opened by the user (the about window from its button): it takes the keyboard.
        ::ShowWindow(window, SW_SHOW);
        ::SetForegroundWindow(window);
        ::BringWindowToTop(window);
    } else {
        // Shown again by the program itself (the end of a playback), or under a modal window of
        // the program that keeps the keyboard: raised to the top without taking the activation.
        // The playback's clicks have made another program the foreground one, and Windows would
        // refuse it the foreground and only flash its taskbar button.
        ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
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
    const std::vector<HWND> disabled = OtherEnabledWindows(window);
    for (HWND other : disabled)
        ::EnableWindow(other, FALSE);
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
    // A window destroyed meanwhile is not enabled again (its handle may name another by now).
    for (HWND other : disabled) {
        if (::IsWindow(other))
            ::EnableWindow(other, TRUE);
    }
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

UniqueFont MakeFont(const TFont& font, UINT dpi)
{
    return UniqueFont(::CreateFontW(::MulDiv(font.height, static_cast<int>(dpi), 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, FaceOf(font.name).c_str()));
}

HWND WindowOf(const TForm& form)
{
    return form.Platform().window.get();
}

}  // namespace win32
}  // namespace vcl
