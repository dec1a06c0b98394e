#pragma once

#include "vcl/Control.h"

#include <QLabel>

namespace vcl {

// A label sizes itself to its text.
class TLabel final : public TControl {
public:
    explicit TLabel(QWidget* parent) : TControl(new QLabel(parent)) {}

    QLabel* Label() const { return static_cast<QLabel*>(Widget()); }
    void SetCaption(const QString& caption)
    {
        Label()->setText(caption);
        Label()->adjustSize();
    }
};

}  // namespace vcl
