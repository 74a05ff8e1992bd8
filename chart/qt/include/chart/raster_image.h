#pragma once

#include "chart/raster_surface.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace lchp {

// A QImage that views the surface's stored block (RasterSurface::StoredPixels) without copying
// it; null when nothing is stored. It stays valid until the surface is drawn on, cleared, resized
// or destroyed. Every pixel of the surface outside it is the background.
QImage RasterImage(const RasterSurface& surface);

// A copy of the surface's pixels in area, which must lie inside the surface.
QImage SurfaceImage(const RasterSurface& surface, const QRect& area);

// The surface colour (0x00BBGGRR) of a Qt colour.
Colour ToSurfaceColour(const QColor& colour);

// The Qt colour of a surface colour (0x00BBGGRR).
QColor ToQColor(Colour colour);

} // namespace lchp
