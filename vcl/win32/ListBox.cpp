#include "vcl/ListBox.h"

#include "vcl/win32/FormImpl.h"

namespace vcl {

TListBox::TListBox(TForm& owner)
    : TControl(owner, std::make_unique<Impl>())
    , items_(*this)
{
    Impl& impl = *impl_;
    impl.list = std::make_unique<win32::TextListView>(win32::WindowOf(owner), owner.Platform().nextControlId++,
                                                      RECT{0, 0, 0, 0}, items_.store_);
    impl.window = impl.list->Handle();
    win32::Enlist(owner, impl);
    if (HFONT font = owner.Platform().font.get())
        ::SendMessageW(impl.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

TListBox::~TListBox()
{
    // The list goes before the lines it shows.
    impl_->list.reset();
}

void TListBox::AppendShown(TextStore&, std::string_view line)
{
    impl_->list->Append(line);
}

void TListBox::ClearShown(TextStore&)
{
    impl_->list->Clear();
}

}  // namespace vcl
