#include "analysis/file_write.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace lchp {

namespace {

// Writes of at most this many bytes, so that a short write is seen early.
constexpr std::size_t kChunk = std::size_t{1} << 20;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What errno says went wrong, in words a user acts on.
std::string CauseOf(int error, const std::string& folder) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "il disco è pieno";
    case EACCES:
    case EPERM:
        return "manca il permesso di scrivere nella cartella «" + folder + "»";
    case EROFS:
        return "il disco è in sola lettura";
    case ENOENT:
        return "la cartella «" + folder + "» non esiste";
    case ENOTDIR:
        return "«" + folder + "» non è una cartella";
    case EISDIR:
        return "al suo posto c'è una cartella";
    case ENAMETOOLONG:
        return "il nome è troppo lungo";
    case EIO:
        return "errore di lettura o scrittura del disco";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    default:
        break;
    }
    return "errore di sistema n. " + std::to_string(error);
}

std::string Failure(const std::string& path, const std::string& cause, bool existed) {
    return "Impossibile scrivere «" + path + "»: " + cause + ". Nessun file è stato salvato" +
           (existed ? "; il file che c'era è rimasto com'era." : ".");
}

// A new file beside target, opened for writing: its descriptor and name, or -1 with errno set.
int OpenBeside(const std::string& target, mode_t mode, std::string& name) {
    std::random_device seed;
    std::mt19937 random(seed());
    const std::string stem = FolderOf(target) + "/." + NameOf(target).substr(0, 200) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = stem + std::to_string(random() % 1000000000) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1; // errno is EEXIST
}

// Writes all of bytes to fd: 0, or the errno that stopped it.
int WriteAll(int fd, std::string_view bytes, const WriteCall& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t size = std::min(bytes.size() - done, kChunk);
        const long written = write(fd, bytes.data() + done, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return errno;
        }
        if (written == 0 || static_cast<std::size_t>(written) > size) {
            return EIO; // a regular file that takes no byte, or claims more than it was given
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// The file a path names, following a symbolic link that leads to one.
std::string Resolved(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) {
        return path; // a link to nothing: the new file takes its place
    }
    std::string resolved(real);
    std::free(real);
    return resolved;
}

} // namespace

WriteCall SystemWrite() {
    return
        [](int fd, const char* data, std::size_t size) -> long { return ::write(fd, data, size); };
}

std::optional<std::string> WriteFileWhole(const std::string& path, std::string_view bytes,
                                          const WriteCall& write) {
    if (path.empty() || path.back() == '/') {
        return Failure(path, "manca il nome del file", false);
    }
    const std::string target = Resolved(path);
    const std::string folder = FolderOf(target);
    struct stat existing {};
    const bool existed = ::stat(target.c_str(), &existing) == 0;
    if (existed && S_ISDIR(existing.st_mode)) {
        return Failure(path, "al suo posto c'è una cartella", false);
    }
    if (existed && !S_ISREG(existing.st_mode)) {
        return Failure(path, "non è un file normale (un dispositivo o una coda)", false);
    }

    std::string temporary;
    const int fd = OpenBeside(target, existed ? 0600 : 0666, temporary);
    if (fd < 0) {
        return Failure(path, CauseOf(errno, folder), existed);
    }
    int error = existed && ::fchmod(fd, existing.st_mode & 07777) != 0 ? errno : 0;
    if (error == 0) {
        error = WriteAll(fd, bytes, write);
    }
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(path, CauseOf(error, folder), existed);
    }
    // The rename itself reaches the disk with the folder; a failure here loses nothing written.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

} // namespace lchp
