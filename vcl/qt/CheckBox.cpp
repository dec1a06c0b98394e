#include "vcl/CheckBox.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"
#include "vcl/qt/FormImpl.h"

#include <QCheckBox>

namespace vcl {

TCheckBox::TCheckBox(TForm& owner)
    : TControl(owner, qt::MakeControl<QCheckBox>(owner))
{
    qt::TypeAccessKeysAlone(*qt::BoxOf(*this));
    // The box, the gap after it and the caption, as the style measures them.
    QCheckBox* box = qt::BoxOf(*this);
    impl_->neededWidth = [box] { return box->text().isEmpty() ? 0 : box->sizeHint().width(); };
}

bool TCheckBox::Checked() const
{
    return qt::BoxOf(*this)->isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    qt::BoxOf(*this)->setChecked(checked);
}

std::string TCheckBox::Caption() const
{
    return qt::FromQt(qt::BoxOf(*this)->text());
}

void TCheckBox::SetCaption(const std::string& caption)
{
    qt::BoxOf(*this)->setText(qt::ToQt(caption));
    qt::Place(*impl_);
}

}  // namespace vcl

namespace vcl::qt {

QCheckBox* BoxOf(const TCheckBox& box)
{
    return As<QCheckBox>(box);
}

}  // namespace vcl::qt
