#include "window/schematic_picture.h"

#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <cstring>

namespace lchp {

namespace {

// The schematic's natural size, in logical pixels.
constexpr QSize kSchematicSize(495, 231);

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

QImage DrawSchematic(const QString& svgFile, qreal pixelRatio) {
    QImage picture(kSchematicSize * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QSvgRenderer(svgFile).render(&painter, QRectF(QPointF(0, 0), kSchematicSize));
    painter.end();
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

QByteArray GreyBytes(const QImage& picture) {
    const QImage greys = picture.convertToFormat(QImage::Format_Grayscale8);
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(greys.width()) * greys.height());
    for (int y = 0; y < greys.height(); ++y) {
        bytes.append(reinterpret_cast<const char*>(greys.constScanLine(y)), greys.width());
    }
    return bytes;
}

QPixmap SchematicPicture(qreal pixelRatio) {
    const QImage drawn = DrawnAtBuild(pixelRatio);
    if (drawn.isNull()) {
        return QPixmap::fromImage(DrawSchematic(QStringLiteral(":/schematic.svg"), pixelRatio));
    }
    return QPixmap::fromImage(drawn);
}

} // namespace lchp
