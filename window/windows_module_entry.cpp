// The windows module file's entry point, which the program looks up by name once it has loaded
// the file.

#include "window/linked_windows.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT lchp::WindowsModule* lchp_windows_module() {
    return &lchp::LinkedWindows();
}
