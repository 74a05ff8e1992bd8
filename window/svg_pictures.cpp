#include "window/svg_pictures.h"

#include "window/schematic_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lchp {

QImage DrawAppIcon(const QString& svgFile, int side) {
    QSvgRenderer renderer(svgFile);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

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

} // namespace lchp
