#include "window/schematic_picture.h"

#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace lchp {

namespace {

// A PNG the build drew. Named as PNG and read with no guessing, since guessing has Qt load every
// installed image plugin to ask whether it knows the file, a noticeable part of the start.
QImage ReadDrawnPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QImage DrawSchematic(const QString& svgFile, qreal pixelRatio) {
    const QSize size(495, 231);
    QImage picture(size * pixelRatio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QSvgRenderer(svgFile).render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return picture.convertToFormat(QImage::Format_Grayscale8);
}

QPixmap SchematicPicture(qreal pixelRatio) {
    const QString drawn = pixelRatio == 1   ? QStringLiteral(":/schematic-1x.png")
                          : pixelRatio == 2 ? QStringLiteral(":/schematic-2x.png")
                                            : QString();
    QImage picture = drawn.isEmpty() ? QImage() : ReadDrawnPng(drawn);
    if (picture.isNull()) {
        return QPixmap::fromImage(DrawSchematic(QStringLiteral(":/schematic.svg"), pixelRatio));
    }
    picture.setDevicePixelRatio(pixelRatio);
    return QPixmap::fromImage(picture.convertToFormat(QImage::Format_Grayscale8));
}

} // namespace lchp
