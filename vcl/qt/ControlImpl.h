// What a control is made of on Qt: its widget, a child of its form's client area.
#pragma once

#include "vcl/Control.h"
#include "vcl/qt/Widgets.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

namespace vcl {

struct TControl::Impl {
    explicit Impl(QWidget* widget) : widget(widget) {}
    // The control's widget goes with the control, unless its form's window took it first.
    ~Impl() { delete widget.data(); }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // Gone once the form's window is: the window deletes its children.
    QPointer<QWidget> widget;
    // For a control that fits its caption (buttons, check boxes): the width its caption needs in
    // its font, and the bounds it was given, which it keeps but where the caption needs more.
    std::function<int()> neededWidth;
    QRect designed;
};

}  // namespace vcl

namespace vcl::qt {

// A new control's part: the widget, made a child of the form's client area.
template <class Widget>
std::unique_ptr<TControl::Impl> MakeControl(TForm& owner)
{
    return std::make_unique<TControl::Impl>(new Widget(ClientOf(owner)));
}

// Puts the control where its bounds say, as wide as its caption needs where that is more.
void Place(TControl::Impl& control);

// The control's widget as what it was made as.
template <class Widget>
Widget* As(const TControl& control)
{
    return static_cast<Widget*>(control.Platform().widget.data());
}

}  // namespace vcl::qt
