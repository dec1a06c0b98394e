#include "vcl/Button.h"

#include "vcl/Application.h"

namespace vcl {

TButton::TButton(QWidget* parent)
    : TControl(new QPushButton(parent))
    , button_(static_cast<QPushButton*>(Widget()))
{
    // A button is never a window's default button: Enter clicks only the one with the focus.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { RunGuarded([this] { Click(); }); });
}

void TButton::Click()
{
    if (OnClick)
        OnClick(this);
}

TBitBtn::TBitBtn(QWidget* parent, TBitBtnKind kind, const QIcon& glyph)
    : TButton(parent)
{
    switch (kind) {
    case TBitBtnKind::bkHelp:
        SetCaption(QStringLiteral("&Help"));
        break;
    }
    Button()->setIcon(glyph);
    Button()->setIconSize(QSize(18, 18));
}

}  // namespace vcl
