/*
 * Turns a raster surface's pixels into Qt images and converts colours between the surface's
 * 0x00BBGGRR form and QColor. RasterImage wraps the stored block in place, while SurfaceImage
 * copies an area and fills whatever lies outside that block with the background.
 */
#include "chart/raster_image.h"

#include <cstring>

namespace lchp {

QImage RasterImage(const RasterSurface& surface) {
    if (surface.StoredWidth() == 0 || surface.StoredHeight() == 0) {
        return {};
    }
    // Stored words are 0xFFRRGGBB, the layout Format_RGB32 reads, and rows are packed without
    // padding, so the stride is width times 4.
    return QImage(reinterpret_cast<const uchar*>(surface.StoredPixels()), surface.StoredWidth(),
                  surface.StoredHeight(), static_cast<qsizetype>(surface.StoredWidth()) * 4,
                  QImage::Format_RGB32);
}

QImage SurfaceImage(const RasterSurface& surface, const QRect& area) {
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(ToQColor(surface.Background()));
    // A null stored image has an empty rect, so the overlap is empty and only the background fill
    // remains.
    const QImage stored = RasterImage(surface);
    const QRect kept = area.intersected(stored.rect());
    const auto rowBytes = static_cast<std::size_t>(kept.width()) * 4;
    for (int y = kept.top(); y < kept.top() + kept.height(); ++y) {
        // Offsets are taken from area's corner: with area left 10 and kept left 12, the copy
        // starts 8 bytes into the scanline.
        std::memcpy(image.scanLine(y - area.top()) + (kept.left() - area.left()) * 4,
                    stored.constScanLine(y) + kept.left() * 4, rowBytes);
    }
    return image;
}

Colour ToSurfaceColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return (static_cast<Colour>(rgb.blue()) << 16) | (static_cast<Colour>(rgb.green()) << 8) |
           static_cast<Colour>(rgb.red());
}

QColor ToQColor(Colour colour) {
    return QColor(static_cast<int>(colour & 0xFFu), static_cast<int>((colour >> 8) & 0xFFu),
                  static_cast<int>((colour >> 16) & 0xFFu));
}

} // namespace lchp
