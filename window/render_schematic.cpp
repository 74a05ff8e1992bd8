// Build tool: draws the main window's schematic from its vector file at a screen pixel ratio, as
// the grey bytes the program takes instead of drawing it at every start.

#include "analysis/file_write.h"
#include "window/svg_pictures.h"

#include <QGuiApplication>
#include <cstdio>
#include <string_view>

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
    const auto failure = lchp::WriteFileWhole(
        argv[3], std::string_view(greys.constData(), static_cast<std::size_t>(greys.size())));
    if (failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure->c_str());
        return 1;
    }
    return 0;
}
