// Build tool: draws the program's vector icon on a square of the given size, as a PNG for the
// icon theme's fixed-size folders, or (OUT ending in .argb) as the words of the premultiplied
// ARGB32 image, which the program takes as they are instead of drawing the icon at every start.

#include "analysis/file_write.h"
#include "window/svg_pictures.h"

#include <QGuiApplication>
#include <QSvgRenderer>
#include <cstdio>
#include <string_view>

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s ICON.svg SIZE OUT.png|OUT.argb\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    bool isNumber = false;
    const QString svgFile = QString::fromLocal8Bit(argv[1]);
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&isNumber);
    if (!isNumber || size < 1 || size > 1024 || !QSvgRenderer(svgFile).isValid()) {
        std::fprintf(stderr, "%s: cannot draw %s at %s pixels\n", argv[0], argv[1], argv[2]);
        return 1;
    }
    const QImage image = lchp::DrawAppIcon(svgFile, size);
    const QString out = QString::fromLocal8Bit(argv[3]);
    if (!out.endsWith(QLatin1String(".argb"))) {
        return image.save(out, "PNG") ? 0 : 1;
    }
    const auto failure = lchp::WriteFileWhole(
        argv[3], std::string_view(reinterpret_cast<const char*>(image.constBits()),
                                  static_cast<std::size_t>(image.sizeInBytes())));
    if (failure) {
        std::fprintf(stderr, "%s: %s\n", argv[0], failure->c_str());
        return 1;
    }
    return 0;
}
