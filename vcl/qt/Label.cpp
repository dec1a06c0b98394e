#include "vcl/Label.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"

#include <QLabel>

namespace vcl {

TLabel::TLabel(TForm& owner)
    : TControl(owner, qt::MakeControl<QLabel>(owner))
{
}

std::string TLabel::Caption() const
{
    return qt::FromQt(qt::LabelOf(*this)->text());
}

void TLabel::SetCaption(const std::string& caption)
{
    QLabel* label = qt::LabelOf(*this);
    label->setText(qt::ToQt(caption));
    label->adjustSize();
}

}  // namespace vcl

namespace vcl::qt {

QLabel* LabelOf(const TLabel& label)
{
    return As<QLabel>(label);
}

}  // namespace vcl::qt
