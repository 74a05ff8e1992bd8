#pragma once

#include "chart/raster_surface.h"

#include <vector>

namespace lchp {

// Every pixel of the surface, row by row, as PixelAt reads it: the picture whatever the surface
// happens to store.
inline std::vector<Colour> EveryPixel(const RasterSurface& surface) {
    std::vector<Colour> pixels;
    pixels.reserve(static_cast<std::size_t>(surface.Width()) *
                   static_cast<std::size_t>(surface.Height()));
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            pixels.push_back(surface.PixelAt(px, py));
        }
    }
    return pixels;
}

} // namespace lchp
