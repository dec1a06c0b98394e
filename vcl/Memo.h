// A box of several lines of plain text. Read-only, the user can still select and copy the text.
#pragma once

#include "vcl/Control.h"

#include <string>
#include <vector>

namespace vcl {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo final : public TControl {
public:
    explicit TMemo(TForm& owner);

    std::vector<std::string> Lines() const;
    void SetLines(const std::vector<std::string>& lines);
    bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // Long lines wrap at word boundaries; without wrapping they run on past the right edge.
    void SetWordWrap(bool wrap);
    void SetScrollBars(TScrollStyle style);
};

}  // namespace vcl
