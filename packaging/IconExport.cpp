// Build-time tool: writes the program's icon as hicolor theme PNGs,
//   icon-export OUTPUT_DIR NAME SIZE...  ->  OUTPUT_DIR/SIZExSIZE/apps/NAME.png
// Each size is the 32 × 32 picture scaled by nearest neighbour, so its pixels stay sharp and
// its 16 colours stay the same.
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
    // A palette image, as the icon has 16 colours: the PNGs keep them and stay small.
    vcl::TPicture art = app::ApplicationIconArt();
    const QImage icon = QImage(reinterpret_cast<const uchar*>(art.argb.data()), art.width, art.height, QImage::Format_ARGB32)
                            .convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    for (int i = 3; i < arguments.size(); ++i) {
        bool isNumber = false;
        const int size = arguments[i].toInt(&isNumber);
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "icon-export: not a size: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(arguments[1]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, arguments[2]);
        const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "icon-export: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
