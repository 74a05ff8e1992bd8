// Build tool: draws the main window's schematic from its vector file at a screen pixel ratio, as
// the grey bytes the program takes instead of drawing it at every start.

#include "window/schematic_picture.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s SCHEMATIC.svg RATIO OUT.grey\n", argv[0]);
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
    const QByteArray greys =
        lchp::GreyBytes(lchp::DrawSchematic(QString::fromLocal8Bit(argv[1]), ratio));
    QFile file(QString::fromLocal8Bit(argv[3]));
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write(greys) == greys.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        file.remove();
        return 1;
    }
    return 0;
}
