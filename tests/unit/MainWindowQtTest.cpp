// What only Qt's widgets show of the main window: the help button's access key typed alone, the
// pictures, the texts as Qt reads them. (The rest of the main window's tests run on every
// platform's layer: MainWindowTest.cpp.)
#include "MainWindowFixture.h"

#include "app/IconArt.h"
#include "vcl/qt/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Pixels where what Qt shows differs from the art; transparent pixels count as one colour.
int PixelsApart(const QImage& shown, const vcl::TPicture& art)
{
    if (shown.width() != art.width || shown.height() != art.height)
        return art.width * art.height;
    const QImage argb = shown.convertToFormat(QImage::Format_ARGB32);
    int apart = 0;
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            const QRgb pixel = argb.pixel(x, y);
            apart += (qAlpha(pixel) == 0 ? 0u : pixel) != art.argb[static_cast<size_t>(y) * art.width + x];
        }
    }
    return apart;
}

}  // namespace

class MainWindowOnQt : public MainWindowFixture {};

TEST_F(MainWindowOnQt, TheKeyLabelShowsItsThirteenCharacters)
{
    EXPECT_EQ(vcl::qt::LabelOf(*form->Label2)->text().size(), 13) << "13 characters, read as UTF-8";
}

TEST_F(MainWindowOnQt, HelpButtonAnswersHAloneOnlyWhereNoTextIsTyped)
{
    int clicks = 0;
    form->BitBtn1->OnClick = [&](vcl::TObject*) { ++clicks; };
    form->Show();
    auto press = [](const vcl::TControl& control, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_H, modifiers, QStringLiteral("h"));
        QApplication::sendEvent(vcl::qt::WidgetOf(control), &event);
    };
    press(*form->Button1, Qt::NoModifier);
    press(*form->CheckBox1, Qt::NoModifier);
    EXPECT_EQ(clicks, 2);
    press(*form->ListBox1, Qt::NoModifier);
    press(*form->Button1, Qt::ControlModifier);
    press(*form->Button1, Qt::AltModifier);  // Alt+H comes as a shortcut, not as a key the button gets
    EXPECT_EQ(clicks, 2);
}

TEST_F(MainWindowOnQt, HelpButtonAndWindowsShowTheProgramsOwnPictures)
{
    QPushButton* help = vcl::qt::ButtonOf(*form->BitBtn1);
    EXPECT_EQ(help->iconSize(), QSize(18, 18));
    EXPECT_EQ(PixelsApart(help->icon().pixmap(QSize(18, 18)).toImage(), app::HelpGlyphArt()), 0);
    EXPECT_EQ(PixelsApart(help->icon().pixmap(QSize(18, 18), QIcon::Disabled).toImage(), app::HelpGlyphDisabledArt()), 0);

    application->SetIcon(app::ApplicationIconArt());
    EXPECT_EQ(PixelsApart(QApplication::windowIcon().pixmap(QSize(32, 32)).toImage(), app::ApplicationIconArt()), 0);
    EXPECT_EQ(PixelsApart(vcl::qt::WindowOf(*form)->windowIcon().pixmap(QSize(32, 32)).toImage(), app::ApplicationIconArt()), 0);
}

// In the font Qt draws with (a face of other widths than 2005's, at any scale), every button's
// caption has a margin on each side, with the help button's glyph; every check box's caption fits
// beside its box. The list, which shows no caption, has a name for screen readers.
TEST_F(MainWindowOnQt, EveryCaptionFitsItsControlWithAMargin)
{
    form->Show();
    const QWidget* window = vcl::qt::WidgetOf(*form->ListBox1)->window();
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        const int text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        EXPECT_GE(button->width(), text + glyph + 2 * 4) << button->text().toStdString();
    }
    for (const QCheckBox* box : window->findChildren<QCheckBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << box->text().toStdString();
    EXPECT_EQ(vcl::qt::WidgetOf(*form->ListBox1)->accessibleName(), QStringLiteral("Záznam"));
}
