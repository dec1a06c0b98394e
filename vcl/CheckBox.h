#pragma once

#include "vcl/Control.h"

#include <string>

namespace vcl {

class TCheckBox final : public TControl {
public:
    explicit TCheckBox(TForm& owner);

    bool Checked() const;
    void SetChecked(bool checked);
    std::string Caption() const;
    void SetCaption(const std::string& caption);
};

}  // namespace vcl
