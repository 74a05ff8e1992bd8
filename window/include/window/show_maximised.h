#pragma once

class QWidget;

namespace lchp {

// Shows the window maximised. Without a window manager (a kiosk, a bare X server) nobody acts on
// that request and the window would stay at its restored size: then, after a short wait, it
// takes the screen's available area itself. A window manager that maximises it, or a user who
// restores it meanwhile, is left alone.
void ShowMaximised(QWidget& window);

} // namespace lchp
