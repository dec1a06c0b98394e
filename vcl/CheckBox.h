#pragma once

#include "vcl/Control.h"

#include <QCheckBox>

namespace vcl {

class TCheckBox final : public TControl {
public:
    explicit TCheckBox(QWidget* parent) : TControl(new QCheckBox(parent)) {}

    QCheckBox* Box() const { return static_cast<QCheckBox*>(Widget()); }
    bool Checked() const { return Box()->isChecked(); }
    void SetChecked(bool checked) { Box()->setChecked(checked); }
    void SetCaption(const QString& caption) { Box()->setText(caption); }
};

}  // namespace vcl
