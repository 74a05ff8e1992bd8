#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace lchp {

// The program's icon: its pixel-drawn 16-pixel version, and its vector picture at any larger
// size (the window system is offered 16, 32, 48 and 256 pixels, which the build draws ahead).
// Every call gives the same icon, which makes each size once, when it is first asked for.
QIcon AppIcon();

// The icon's vector file drawn on side x side transparent pixels, premultiplied ARGB32: what the
// build stores for the sizes it draws ahead, and what the icon draws for any other size.
QImage DrawAppIcon(const QString& svgFile, int side);

} // namespace lchp
