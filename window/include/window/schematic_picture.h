#pragma once

#include <QPixmap>
#include <QSize>

namespace lchp {

// The schematic's natural size, in logical pixels.
inline constexpr QSize kSchematicSize(495, 231);

// The schematic for the screen. At pixel ratios 1 and 2 it is the picture drawn when the program
// was built (drawing it loads a font of its own, a noticeable part of the start); at any other
// ratio it is drawn now, by the windows module, or, where that cannot load, it is the nearer of
// the two built pictures, scaled.
QPixmap SchematicPicture(qreal pixelRatio);

} // namespace lchp
