#include "vcl/Button.h"

#include "vcl/Application.h"
#include "vcl/qt/Convert.h"
#include "vcl/qt/ControlImpl.h"
#include "vcl/qt/FormImpl.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>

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

TButton::TButton(TForm& owner)
    : TControl(owner, qt::MakeControl<PushButton>(owner))
{
    QPushButton* button = qt::ButtonOf(*this);
    // A button is never a window's default button: Enter clicks only the one with the focus.
    button->setAutoDefault(false);
    button->setDefault(false);
    QObject::connect(button, &QPushButton::clicked, [this] { RunGuarded([this] { Click(); }); });
    qt::TypeAccessKeysAlone(*button);
    // The caption in the button's font with the access key's "&" taking no room, 5 pixels each
    // side for the frame and a margin, and the glyph with its gap before it.
    impl_->neededWidth = [button] {
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return button->text().isEmpty() ? 0 : text + glyph + 2 * 5;
    };
}

TButton::~TButton() = default;

std::string TButton::Caption() const
{
    return qt::FromQt(qt::ButtonOf(*this)->text());
}

void TButton::SetCaption(const std::string& caption)
{
    qt::ButtonOf(*this)->setText(qt::ToQt(caption));
    qt::Place(*impl_);
}

void TBitBtn::SetGlyph(const TPicture& glyph, const TPicture& disabled)
{
    QIcon icon(QPixmap::fromImage(qt::ImageOf(glyph)));
    icon.addPixmap(QPixmap::fromImage(qt::ImageOf(disabled)), QIcon::Disabled);
    qt::ButtonOf(*this)->setIcon(icon);
    qt::ButtonOf(*this)->setIconSize(QSize(glyph.width, glyph.height));
    qt::Place(*impl_);
}

}  // namespace vcl

namespace vcl::qt {

QPushButton* ButtonOf(const TButton& button)
{
    return As<QPushButton>(button);
}

}  // namespace vcl::qt
