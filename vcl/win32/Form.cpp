#include "vcl/Form.h"

#include "vcl/Application.h"
#include "vcl/Exceptions.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

#include <algorithm>
#include <stdexcept>

namespace vcl {
namespace {

constexpr wchar_t ClassName[] = L"Mivoro.Form";
constexpr DWORD FrameStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

TForm* FormOf(HWND window)
{
    return reinterpret_cast<TForm*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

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
            }
        }
        return 0;
    case WM_DPICHANGED:
        if (form) {
            // Onto a monitor of another DPI: the design scaled to it, where the system suggests.
            form->Platform().dpi = HIWORD(wParam);
            form->SetFont(form->Font());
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
        }
        break;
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
        windowClass.hIcon = ::LoadIconW(windowClass.hInstance, L"MAINICON");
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
    impl_->font.reset(::CreateFontW(::MulDiv(font.height, static_cast<int>(impl_->dpi), 96), 0, 0, 0, FW_NORMAL,
                                    FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, win32::Widen(font.name).c_str()));
    for (const TControl::Impl* control : impl_->controls)
        ::SendMessageW(control->window, WM_SETFONT, reinterpret_cast<WPARAM>(impl_->font.get()), TRUE);
}

void TForm::SetBounds(TPoint place, TSize clientSize)
{
    impl_->designedClient = clientSize;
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
}

void TForm::Show()
{
    HWND window = impl_->window.get();
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this) {
        // Owned by the main window: above it, and no taskbar button of its own.
        ::SetWindowLongPtrW(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(win32::WindowOf(*main)));
        if (!impl_->shownBefore && position_ == TPosition::poScreenCenter) {
            MONITORINFO monitor{sizeof monitor};
            ::GetMonitorInfoW(::MonitorFromWindow(win32::WindowOf(*main), MONITOR_DEFAULTTOPRIMARY), &monitor);
            const TRect frame = BoundsRect();
            const TPoint place = CentredPlace(frame.Size(), ToRect(monitor.rcMonitor));
            ::SetWindowPos(window, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // The main window's first showing follows the show command the program was started with.
    const bool first = main == this && !impl_->shownBefore;
    impl_->shownBefore = true;
    ::ShowWindow(window, first ? SW_SHOWDEFAULT : SW_SHOW);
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
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the quit goes on to the main loop.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            modalResult_ = mrCancel;
            break;
        }
        HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
        if (root && FormOf(root) && ::IsDialogMessageW(root, &message))
            continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    for (HWND other : disabled)
        ::EnableWindow(other, TRUE);
    Hide();
    if (active)
        ::SetActiveWindow(active);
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

void PlaceAll(TForm& form)
{
    for (const TControl::Impl* control : form.Platform().controls)
        Place(form.Platform(), *control);
}

}  // namespace win32
}  // namespace vcl
