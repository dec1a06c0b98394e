#include "vcl/Memo.h"

#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"

#include <QPlainTextEdit>
#include <QStringList>

namespace vcl {

TMemo::TMemo(TForm& owner)
    : TControl(owner, qt::MakeControl<QPlainTextEdit>(owner))
{
    // Tab moves on to the next control; a memo does not take tab characters.
    qt::EditOf(*this)->setTabChangesFocus(true);
    SetWordWrap(true);
    SetScrollBars(TScrollStyle::ssNone);
}

std::vector<std::string> TMemo::Lines() const
{
    std::vector<std::string> lines;
    for (const QString& line : qt::EditOf(*this)->toPlainText().split(QLatin1Char('\n')))
        lines.push_back(qt::FromQt(line));
    return lines;
}

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    QStringList text;
    for (const std::string& line : lines)
        text << qt::ToQt(line);
    qt::EditOf(*this)->setPlainText(text.join(QLatin1Char('\n')));
}

bool TMemo::ReadOnly() const
{
    return qt::EditOf(*this)->isReadOnly();
}

void TMemo::SetReadOnly(bool readOnly)
{
    QPlainTextEdit* edit = qt::EditOf(*this);
    edit->setReadOnly(readOnly);
    // Qt's read-only text answers the mouse only; the keyboard selects and copies too.
    if (readOnly)
        edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TMemo::SetWordWrap(bool wrap)
{
    QPlainTextEdit* edit = qt::EditOf(*this);
    edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    edit->setWordWrapMode(QTextOption::WordWrap);
}

void TMemo::SetScrollBars(TScrollStyle style)
{
    QPlainTextEdit* edit = qt::EditOf(*this);
    edit->setHorizontalScrollBarPolicy(style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

}  // namespace vcl

namespace vcl::qt {

QPlainTextEdit* EditOf(const TMemo& memo)
{
    return As<QPlainTextEdit>(memo);
}

}  // namespace vcl::qt
