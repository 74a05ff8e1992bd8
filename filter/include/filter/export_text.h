#pragma once

#include <optional>
#include <string>
#include <utility>

namespace lchp {

// The whole text of a file to export, or why none can be written. The caller writes content to a
// temporary file and renames it only when every byte went out; with no content it shows reason.
struct ExportText {
    std::optional<std::string> content; // the file, complete, when it can be written
    std::string reason;                 // one Italian sentence naming the cause, when it cannot
};

// An ExportText holding content.
inline ExportText Exported(std::string content) {
    return {std::move(content), {}};
}

// An ExportText holding only the reason.
inline ExportText Refused(std::string reason) {
    return {std::nullopt, std::move(reason)};
}

} // namespace lchp
