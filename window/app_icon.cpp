#include "window/app_icon.h"

#include "window/windows_module.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <algorithm>
#include <cstring>
#include <map>

namespace lchp {

namespace {

// The picture the build drew at this side, as the words of a premultiplied ARGB32 image; null
// when it drew none at this side.
QImage DrawnAtBuild(int side) {
    const QResource resource(QStringLiteral(":/icon-drawn/%1.argb").arg(side));
    if (!resource.isValid()) {
        return {};
    }
    const QByteArray words = resource.uncompressedData();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull() || words.size() != image.sizeInBytes()) {
        return {};
    }
    std::memcpy(image.bits(), words.constData(), static_cast<std::size_t>(words.size()));
    return image;
}

// Makes the program's picture at a size the first time that size is asked for, and keeps it: a
// window system asks for a few sizes when a window is made, and most sizes are never asked for.
class AppIconEngine final : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::max(1, std::min(size.width(), size.height()));
        QImage& drawn = drawn_[side];
        if (drawn.isNull()) {
            drawn = Drawn(side);
        }
        return QPixmap::fromImage(drawn);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(256, 256)};
    }
    QIconEngine* clone() const override { return new AppIconEngine(*this); }
    QString key() const override { return QStringLiteral("lchp-app-icon"); }

private:
    static QImage Drawn(int side) {
        QImage drawn = DrawnAtBuild(side);
        if (!drawn.isNull()) {
            return drawn;
        }
        QString error;
        WindowsModule* windows = Windows(&error);
        if (windows == nullptr) {
            qWarning("%s", qUtf8Printable(error));
            return {};
        }
        // At 16 pixels and below the scalable picture blurs: a version drawn pixel by pixel
        // stands in for it.
        return windows->DrawAppIcon(side <= 16 ? QStringLiteral(":/app-icon-16.svg")
                                               : QStringLiteral(":/app-icon.svg"),
                                    side);
    }

    std::map<int, QImage> drawn_; // by side, in device pixels
};

} // namespace

QIcon AppIcon() {
    // One icon for every window, so that each size is made once in the program's life.
    static const QIcon icon(new AppIconEngine);
    return icon;
}

} // namespace lchp
