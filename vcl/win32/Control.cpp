#include "vcl/Control.h"

#include "vcl/Form.h"
#include "vcl/win32/FormImpl.h"
#include "vcl/win32/Utf16.h"

#include <algorithm>
#include <stdexcept>

namespace vcl {

void TControl::ImplDeleter::operator()(Impl* impl) const
{
    delete impl;
}

std::string TControl::Name() const
{
    return impl_->name;
}

void TControl::SetName(const std::string& name)
{
    impl_->name = name;
}

void TControl::SetAccessibleName(const std::string& name)
{
    // The system's accessibility proxy names a control that has no label before it by its window
    // text, which a list view does not show.
    win32::SetTextOf(impl_->window, name);
}

TRect TControl::BoundsRect() const
{
    return impl_->designed;
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->designed = {left, top, width, height};
    win32::Refit(*this);
}

bool TControl::Enabled() const
{
    return ::IsWindowEnabled(impl_->window) != FALSE;
}

void TControl::SetEnabled(bool enabled)
{
    // A disabled control cannot keep the focus; the system would leave it to no window, and keys
    // would then reach the form only as system keys, which Tab does not move through. The form
    // takes it, as in a dialog: Tab then goes on from the first control.
    if (!enabled && ::GetFocus() == impl_->window)
        ::SetFocus(::GetParent(impl_->window));
    ::EnableWindow(impl_->window, enabled);
    win32::FollowFocus(owner_.Platform());
}

bool TControl::Visible() const
{
    return (::GetWindowLongPtrW(impl_->window, GWL_STYLE) & WS_VISIBLE) != 0;
}

bool TControl::Focused() const
{
    return ::GetFocus() == impl_->window;
}

void TControl::SetFocus()
{
    ::SetFocus(impl_->window);
    win32::FollowFocus(owner_.Platform());
}

namespace win32 {

std::unique_ptr<TControl::Impl> MakeControl(TForm& owner, const wchar_t* className, DWORD style, DWORD exStyle)
{
    auto impl = std::make_unique<TControl::Impl>();
    const int id = owner.Platform().nextControlId++;
    impl->owned.reset(::CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                        WindowOf(owner), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                        ::GetModuleHandleW(nullptr), nullptr));
    if (!impl->owned)
        throw std::runtime_error("cannot create a control");
    impl->window = impl->owned.get();
    impl->Attach(impl->window);
    Enlist(owner, *impl);
    if (HFONT font = owner.Platform().font.get())
        ::SendMessageW(impl->window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return impl;
}

SIZE PlacedSize(const TForm::Impl& form, const TControl::Impl& control)
{
    return PlacedSize(control, form.dpi, form.font.get());
}

SIZE PlacedSize(const TControl::Impl& control, UINT dpi, HFONT font)
{
    if (control.sizedByText && control.measure)
        return control.measure(font, dpi);
    SIZE size{::MulDiv(control.designed.width, static_cast<int>(dpi), 96),
              ::MulDiv(control.designed.height, static_cast<int>(dpi), 96)};
    if (control.measure) {
        const SIZE needed = control.measure(font, dpi);
        size.cx = std::max(size.cx, needed.cx);
        size.cy = std::max(size.cy, needed.cy);
    }
    return size;
}

void Place(const TForm::Impl& form, const TControl::Impl& control)
{
    const int dpi = static_cast<int>(form.dpi);
    const auto scaled = [dpi](int designed) { return ::MulDiv(designed, dpi, 96); };
    const TRect& designed = control.designed;
    const SIZE size = PlacedSize(form, control);
    // A control aligned to the top spans the client's width whatever is scrolled sideways.
    const int left = AlignedTop(form, control) ? scaled(designed.left) : scaled(designed.left) - form.scroll.x;
    ::SetWindowPos(control.window, nullptr, left, scaled(designed.top) - form.scroll.y, size.cx, size.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void Place(TControl& control)
{
    Place(control.Owner().Platform(), control.Platform());
}

void Enlist(TForm& form, TControl::Impl& control)
{
    control.form = &form.Platform();
    form.Platform().controls.push_back(&control);
}

std::string TextOf(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(window, text.data(), length + 1)));
    return Narrow(text);
}

void SetTextOf(HWND window, const std::string& text)
{
    ::SetWindowTextW(window, Widen(text).c_str());
}

}  // namespace win32
}  // namespace vcl
