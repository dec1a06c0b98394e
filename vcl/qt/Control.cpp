#include "vcl/Control.h"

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

TRect TControl::BoundsRect() const
{
    return qt::FromQt(impl_->widget->geometry());
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    impl_->widget->setGeometry(left, top, width, height);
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

QWidget* WidgetOf(const TControl& control)
{
    return control.Platform().widget;
}

}  // namespace vcl::qt
