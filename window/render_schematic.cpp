// Build tool: draws the main window's schematic from its vector file at a screen pixel ratio, as
// a greyscale PNG the program loads instead of drawing it at every start.

#include "window/schematic_picture.h"

#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCHEMATIC.svg RATIO OUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool isNumber = false;
    const double ratio = QString::fromLocal8Bit(argv[2]).toDouble(&isNumber);
    if (!isNumber || !(ratio >= 1 && ratio <= 4)) {
        std::fprintf(stderr, "%s: no pixel ratio in %s\n", argv[0], argv[2]);
        return 1;
    }
    const QImage picture = lchp::DrawSchematic(QString::fromLocal8Bit(argv[1]), ratio);
    return picture.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
