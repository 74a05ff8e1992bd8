// Fuzzes the reader of design files: any bytes give a document or a message, never both or
// neither, and never a crash; a document read is written again and reads back to the same text,
// so that nothing the reader accepts is lost or changed by a save.

#include "design_file/design_file.h"
#include "print_input.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lchp::DesignFileReading reading = lchp::ReadDesignFile(text);
    if (reading.document.has_value() == !reading.message.empty()) {
        lchp::PrintInput(text);
        std::abort();
    }
    if (!reading.document) {
        return 0;
    }
    const lchp::ExportText written = lchp::DesignFileText(*reading.document);
    if (!written.content) {
        lchp::PrintInput(text);
        std::abort(); // a document the reader took must be writable
    }
    const lchp::DesignFileReading again = lchp::ReadDesignFile(*written.content);
    if (!again.document || lchp::DesignFileText(*again.document).content != written.content) {
        lchp::PrintInput(text);
        std::abort();
    }
    return 0;
}
