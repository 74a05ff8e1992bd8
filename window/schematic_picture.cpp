#include "window/schematic_picture.h"

#include "window/windows_module.h"

#include <QImage>
#include <QResource>
#include <cstring>

namespace lchp {

namespace {

// The schematic the build drew at this pixel ratio; null when it drew none at this ratio.
QImage DrawnAtBuild(qreal pixelRatio) {
    const QString path = pixelRatio == 1   ? QStringLiteral(":/schematic-1x.grey")
                         : pixelRatio == 2 ? QStringLiteral(":/schematic-2x.grey")
                                           : QString();
    if (path.isEmpty()) {
        return {};
    }
    const QResource resource(path);
    if (!resource.isValid()) {
        return {};
    }
    const QByteArray greys = resource.uncompressedData();
    QImage picture(kSchematicSize * pixelRatio, QImage::Format_Grayscale8);
    const qsizetype rowBytes = picture.width();
    if (picture.isNull() || greys.size() != rowBytes * picture.height()) {
        return {};
    }
    for (int y = 0; y < picture.height(); ++y) {
        std::memcpy(picture.scanLine(y), greys.constData() + y * rowBytes,
                    static_cast<std::size_t>(rowBytes));
    }
    picture.setDevicePixelRatio(pixelRatio);
    return picture;
}

} // namespace

QPixmap SchematicPicture(qreal pixelRatio) {
    QImage drawn = DrawnAtBuild(pixelRatio);
    if (drawn.isNull()) {
        QString error;
        if (WindowsModule* windows = Windows(&error)) {
            drawn = windows->DrawSchematic(QStringLiteral(":/schematic.svg"), pixelRatio);
        } else {
            qWarning("%s", qUtf8Printable(error));
            drawn = DrawnAtBuild(pixelRatio > 1 ? 2 : 1);
        }
    }
    return QPixmap::fromImage(drawn);
}

} // namespace lchp
