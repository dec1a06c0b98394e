#include "vcl/Button.h"

#include "vcl/Application.h"
#include "vcl/Form.h"

#include <QKeyEvent>

namespace vcl {
namespace {

// Qt's push button answers Enter only as a window's default button; here Enter clicks the
// button that has the focus, as Space does, and no other.
class PushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

}  // namespace

TButton::TButton(QWidget* parent)
    : TControl(new PushButton(parent))
    , button_(static_cast<QPushButton*>(Widget()))
{
    // A button is never a window's default button: Enter clicks only the one with the focus.
    button_->setAutoDefault(false);
    button_->setDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { RunGuarded([this] { Click(); }); });
}

void TButton::Click()
{
    if (modalResult_ != mrNone) {
        if (auto* window = dynamic_cast<FormWindow*>(button_->window()))
            window->Form().SetModalResult(modalResult_);
    }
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
