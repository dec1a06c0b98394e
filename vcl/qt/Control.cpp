#include "vcl/Control.h"

#include <algorithm>

#include "vcl/Form.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"
#include "vcl/qt/TextListModel.h"
#include "vcl/qt/Widgets.h"

namespace vcl {

void TControl::ImplDeleter::operator()(Impl* impl) const
{
    delete impl;
}

std::string TControl::Name() const
{
    return qt::FromQt(impl_->widget->objectName());
}

void TControl::SetName(const std::string& name)
{
    impl_->widget->setObjectName(qt::ToQt(name));
}

void TControl::SetAccessibleName(const std::string& name)
{
    impl_->widget->setAccessibleName(qt::ToQt(name));
}

TRect TControl::BoundsRect() const
{
    return qt::FromQt(impl_->neededWidth ? impl_->designed : impl_->widget->geometry());
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->designed = QRect(left, top, width, height);
    qt::Place(*impl_);
}

bool TControl::Enabled() const
{
    return impl_->widget->isEnabled();
}

void TControl::SetEnabled(bool enabled)
{
    qt::TextListModel::CatchUpAll();
    impl_->widget->setEnabled(enabled);
}

bool TControl::Visible() const
{
    return impl_->widget->isVisible();
}

bool TControl::Focused() const
{
    return impl_->widget->window()->focusWidget() == impl_->widget;
}

void TControl::SetFocus()
{
    impl_->widget->setFocus();
}

}  // namespace vcl

namespace vcl::qt {

void Place(TControl::Impl& control)
{
    QRect placed = control.designed;
    if (control.neededWidth)
        placed.setWidth(std::max(placed.width(), control.neededWidth()));
    control.widget->setGeometry(placed);
}

QWidget* WidgetOf(const TControl& control)
{
    return control.Platform().widget;
}

}  // namespace vcl::qt
