#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The one call that moves bytes to a file: ::write's contract (bytes written, or -1 with errno
// set). A test puts in one that fails after so many bytes, as a full disk does.
using WriteCall = std::function<long(int fd, const char* data, std::size_t size)>;

// ::write itself.
WriteCall SystemWrite();

// Writes bytes as the whole file at path, or leaves the disk as it was: the bytes go to a new
// file beside it, every byte is checked and synced, and only then is it renamed over path. A
// symbolic link at path is followed, so the link stays and its file is replaced; a file that is
// replaced keeps its permissions, a new one gets those the process's umask allows.
// nullopt on success; otherwise the Italian message for the user, naming the cause (disk full, no
// permission, folder missing, a folder or a device where the file should go) and saying that no
// file was saved: "Impossibile scrivere «/a/b.svg»: il disco è pieno. Nessun file è stato
// salvato; il file che c'era è rimasto com'era."
std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view bytes,
                                          const WriteCall& write = SystemWrite());

} // namespace lchp
