#pragma once

#include <QIcon>

namespace lchp {

// The program's icon: its pixel-drawn 16-pixel version, and its vector picture at any larger
// size (the window system is offered 16, 32, 48 and 256 pixels, which the build draws ahead; any
// other size is drawn by the windows module, and is empty where that cannot load).
// Every call gives the same icon, which makes each size once, when it is first asked for.
QIcon AppIcon();

} // namespace lchp
