#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace lchp {

// The icon's vector file drawn on side x side transparent pixels, premultiplied ARGB32: what the
// build stores for the sizes it draws ahead, and what the icon draws for any other size.
QImage DrawAppIcon(const QString& svgFile, int side);

// The main window's schematic from its vector file, at its natural 495 x 231 pixels, drawn sharp
// for a screen's pixel ratio. In greys only: the letters' edge smoothing must not bring in the
// colour fringes of sub-pixel text.
QImage DrawSchematic(const QString& svgFile, qreal pixelRatio);

// A picture's grey levels row by row, one byte a pixel and nothing between rows: the form in
// which the build stores the schematic for the program to take as it is.
QByteArray GreyBytes(const QImage& picture);

} // namespace lchp
