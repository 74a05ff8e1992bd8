#pragma once

#include <QIcon>

namespace lchp {

// The program's icon: its pixel-drawn 16-pixel version, and its vector picture at 32, 48 and 256
// pixels.
QIcon AppIcon();

} // namespace lchp
