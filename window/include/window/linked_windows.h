#pragma once

#include "window/windows_module.h"

namespace lchp {

// The windows module's own implementation, for the module file's entry point and for the
// programs and tests that link the windows in.
WindowsModule& LinkedWindows();

} // namespace lchp
