// The base of every component: TObject is what handlers get as their sender; TControl is a
// component with a widget on a form.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <string>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

class TControl : public TObject {
public:
    QWidget* Widget() const { return widget_; }

    bool Enabled() const { return widget_->isEnabled(); }
    void SetEnabled(bool enabled) { widget_->setEnabled(enabled); }
    bool Visible() const { return widget_->isVisible(); }

protected:
    explicit TControl(QWidget* widget) : widget_(widget) {}

private:
    QWidget* widget_;  // owned by the form's widget tree
};

// Texts of the program are UTF-8 in the source.
inline QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace vcl
