#pragma once

#include <QIcon>

namespace lchp {

// The program's icon: its pixel-drawn 16-pixel version, and its vector picture at any larger
// size (the window system is offered 32, 48 and 256 pixels). Every call gives the same icon, which
// draws each size once, when it is first asked for.
QIcon AppIcon();

} // namespace lchp
