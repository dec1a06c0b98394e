// A box of several lines of plain text. Read-only, the user can still select and copy the text.
#pragma once

#include "vcl/Control.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace vcl {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo final : public TControl {
public:
    explicit TMemo(QWidget* parent);

    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Widget()); }

    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    bool ReadOnly() const { return Edit()->isReadOnly(); }
    void SetReadOnly(bool readOnly);
    // Long lines wrap at word boundaries; without wrapping they run on past the right edge.
    void SetWordWrap(bool wrap);
    void SetScrollBars(TScrollStyle style);
};

}  // namespace vcl
