#include "vcl/Memo.h"

namespace vcl {

TMemo::TMemo(QWidget* parent)
    : TControl(new QPlainTextEdit(parent))
{
    // Tab moves on to the next control; a memo does not take tab characters.
    Edit()->setTabChangesFocus(true);
    SetWordWrap(true);
    SetScrollBars(TScrollStyle::ssNone);
}

QStringList TMemo::Lines() const
{
    return Edit()->toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines)
{
    Edit()->setPlainText(lines.join(QLatin1Char('\n')));
}

void TMemo::SetReadOnly(bool readOnly)
{
    Edit()->setReadOnly(readOnly);
    // Qt's read-only text answers the mouse only; the keyboard selects and copies too.
    if (readOnly)
        Edit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetWordWrap(bool wrap)
{
    Edit()->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Edit()->setWordWrapMode(QTextOption::WordWrap);
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    Edit()->setHorizontalScrollBarPolicy(style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Edit()->setVerticalScrollBarPolicy(style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

}  // namespace vcl
