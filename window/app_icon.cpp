#include "window/app_icon.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

namespace lchp {

namespace {

QPixmap Drawn(QSvgRenderer& renderer, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    return pixmap;
}

} // namespace

QIcon AppIcon() {
    // At 16 pixels the scalable picture blurs: a version drawn pixel by pixel stands in for it.
    QSvgRenderer small(QStringLiteral(":/app-icon-16.svg"));
    QSvgRenderer scalable(QStringLiteral(":/app-icon.svg"));
    QIcon icon;
    icon.addPixmap(Drawn(small, 16));
    for (const int size : {32, 48, 256}) {
        icon.addPixmap(Drawn(scalable, size));
    }
    return icon;
}

} // namespace lchp
