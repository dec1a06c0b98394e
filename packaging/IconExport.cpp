// Build-time tool: writes the program's icon as hicolor theme PNGs,
//   icon-export OUTPUT_DIR NAME SIZE...  ->  OUTPUT_DIR/SIZExSIZE/apps/NAME.png
// Each size is the picture drawn for it (app/IconArt.h): the 32 × 32 one's pixels enlarged at
// multiples of 32, so they stay sharp in its 16 colours, and painted again at the sizes between
// (16, 22, 24, 48), where dropping or doubling pixels would break the arrow.
#include "app/IconArt.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 4) {
        std::fprintf(stderr, "usage: icon-export OUTPUT_DIR NAME SIZE...\n");
        return 2;
    }
    for (int i = 3; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int size = arguments[i].toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "icon-export: not a size: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[1]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, arguments[2]);
        const vcl::TPicture art = app::ApplicationIconArt(size);
        QImage icon = QImage(reinterpret_cast<const uchar*>(art.argb.data()), art.width, art.height,
                             QImage::Format_ARGB32)
                          .copy();
        // The enlarged 16 colours as a palette image: the PNGs keep them and stay small.
        if (size % 32 == 0)
            icon = icon.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
        if (!QDir().mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "icon-export: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
