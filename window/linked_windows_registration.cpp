// Linked into the tests and the measuring tools that build the windows into themselves: the main
// window then finds its other windows without loading the module file.

#include "window/linked_windows.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    lchp::SetLinkedWindows(&lchp::LinkedWindows());
    return true;
}();

} // namespace
