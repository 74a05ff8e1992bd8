#pragma once

#include "window/form1.h"

#include <memory>

class QApplication;

namespace lchp {

// Sets the application up as the program runs it (name, Qt's Italian translations, the command
// line, the icon), shows the main window maximised and opens the design file the command line
// names, if any. Returns the main window; the caller runs the event loop.
std::unique_ptr<Form1> StartProgram(QApplication& application);

} // namespace lchp
