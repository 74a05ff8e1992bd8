#include "window/schematic_picture.h"

#include <QPainter>
#include <QSvgRenderer>

namespace lchp {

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
    QImage picture(drawn);
    if (picture.isNull()) {
        return QPixmap::fromImage(DrawSchematic(QStringLiteral(":/schematic.svg"), pixelRatio));
    }
    picture.setDevicePixelRatio(pixelRatio);
    return QPixmap::fromImage(picture.convertToFormat(QImage::Format_Grayscale8));
}

} // namespace lchp
