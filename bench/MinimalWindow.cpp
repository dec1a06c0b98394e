// The floor for start-up: a Qt Widgets program that shows one empty window and waits, built with
// the same flags as the program, so that bench/run.sh can tell what start-up costs beyond Qt's own.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication qt(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Minimal window"));
    window.resize(432, 166);
    window.show();
    return QApplication::exec();
}
