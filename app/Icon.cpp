#include "app/Icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace app {
namespace {

// The 16-colour palette the icon is drawn in.
const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Red(255, 0, 0);
const QColor Blue(0, 0, 255);
const QColor Green(0, 128, 0);
const QColor Cyan(0, 255, 255);
const QColor Teal(0, 128, 128);
const QColor Navy(0, 0, 128);
const QColor Grey(128, 128, 128);

}  // namespace

QImage ApplicationIconImage()
{
    QImage image(32, 32, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(0, 0, 16, 18, Red);
    painter.fillRect(16, 0, 16, 18, Blue);
    painter.fillRect(0, 18, 32, 14, Green);
    painter.setPen(Navy);
    painter.setBrush(Cyan);
    painter.drawEllipse(QRect(3, 3, 26, 26));
    // A classic pointer arrow, tip at the top left of the disc.
    const QPolygon arrow({QPoint(11, 6), QPoint(11, 22), QPoint(15, 18), QPoint(18, 25), QPoint(20, 24),
                          QPoint(17, 17), QPoint(22, 17)});
    painter.setPen(Black);
    painter.setBrush(White);
    painter.drawPolygon(arrow);
    painter.end();
    return image.convertToFormat(QImage::Format_Indexed8,
                                 {Black.rgb(), White.rgb(), Red.rgb(), Blue.rgb(), Green.rgb(), Cyan.rgb(),
                                  Teal.rgb(), Navy.rgb(), Grey.rgb()},
                                 Qt::ThresholdDither);
}

QIcon ApplicationIcon()
{
    return QIcon(QPixmap::fromImage(ApplicationIconImage()));
}

QIcon HelpGlyph()
{
    QImage image(18, 18, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(17);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    QPainterPath mark;
    mark.addText(3, 15, font, QStringLiteral("?"));
    // Dark blue shadow, teal body, cyan highlight: the question mark of the help button.
    painter.fillPath(mark.translated(1, 1), Navy);
    painter.fillPath(mark, Teal);
    painter.setClipRect(0, 0, 18, 9);
    painter.fillPath(mark.translated(-1, 0), Cyan);
    painter.end();
    QIcon glyph(QPixmap::fromImage(image));
    return glyph;
}

}  // namespace app
