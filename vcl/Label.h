#pragma once

#include "vcl/Control.h"

#include <string>

namespace vcl {

// A label sizes itself to its text and never takes the focus.
class TLabel final : public TControl {
public:
    explicit TLabel(TForm& owner);

    std::string Caption() const;
    void SetCaption(const std::string& caption);
};

}  // namespace vcl
