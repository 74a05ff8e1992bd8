#pragma once

#include <QMimeData>
#include <QString>
#include <QUrl>

namespace lchp {

// The one local file a drag carries, for opening as a design; empty for anything else (no file,
// several, a remote address).
inline QString DroppedDesignFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().constFirst().isLocalFile()) {
        return {};
    }
    return data->urls().constFirst().toLocalFile();
}

} // namespace lchp
