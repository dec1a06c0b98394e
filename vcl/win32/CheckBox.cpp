#include "vcl/CheckBox.h"

#include "vcl/win32/FormImpl.h"

namespace vcl {

TCheckBox::TCheckBox(TForm& owner)
    : TControl(owner, win32::MakeControl(owner, L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX))
{
    impl_->measure = [impl = impl_.get()](HFONT font, UINT dpi) { return win32::CaptionNeeds(*impl, font, dpi); };
}

bool TCheckBox::Checked() const
{
    return ::SendMessageW(impl_->window, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TCheckBox::SetChecked(bool checked)
{
    ::SendMessageW(impl_->window, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::string TCheckBox::Caption() const
{
    return win32::TextOf(impl_->window);
}

void TCheckBox::SetCaption(const std::string& caption)
{
    win32::SetTextOf(impl_->window, caption);
    win32::Refit(*this);
}

}  // namespace vcl
