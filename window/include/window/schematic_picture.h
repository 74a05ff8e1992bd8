#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

namespace lchp {

// The main window's schematic from its vector file, at its natural 495 x 231 pixels, drawn sharp
// for a screen's pixel ratio. In greys only: the letters' edge smoothing must not bring in the
// colour fringes of sub-pixel text.
QImage DrawSchematic(const QString& svgFile, qreal pixelRatio);

// A picture's grey levels row by row, one byte a pixel and nothing between rows: the form in
// which the build stores the schematic for the program to take as it is.
QByteArray GreyBytes(const QImage& picture);

// The schematic for the screen. At pixel ratios 1 and 2 it is the picture drawn when the program
// was built (drawing it loads a font of its own, a noticeable part of the start); at any other
// ratio it is drawn now.
QPixmap SchematicPicture(qreal pixelRatio);

} // namespace lchp
