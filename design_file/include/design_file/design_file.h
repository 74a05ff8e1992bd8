#pragma once

#include "design_file/design_document.h"
#include "filter/export_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The version of the design file format this program writes; it reads this one and no later.
inline constexpr int kDesignFileVersion = 1;

// The largest design file read, bytes: a design file is a few kilobytes.
inline constexpr std::size_t kMaxDesignFileBytes = 1 << 20;

// The document as the whole text of a design file: UTF-8 JSON, two-space indents, the fields in
// the order the README gives, every double as the shortest text that reads back to the same
// double, an ideal part's Q as null. A reason instead when DocumentProblem finds one: no file is
// written that cannot be read back.
ExportText DesignFileText(const DesignDocument& document);

// A design file read whole, or why not: one Italian sentence naming the cause and, where there
// is one, the field by its path in the file ("requirements.cutoffHz"). A file from a later
// version, text that is not JSON, a field missing, one that is not part of the format, one of the
// wrong type or with a value that cannot be used, a field written twice: no document at all,
// never part of one.
struct DesignFileReading {
    std::optional<DesignDocument> document;
    std::string message; // empty with a document
};
DesignFileReading ReadDesignFile(std::string_view text);

} // namespace lchp
