#include "analysis/file_write.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/stat.h>

namespace lchp {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it.
class Folder {
public:
    Folder() {
        std::string name = (fs::temp_directory_path() / "file_write_test.XXXXXX").string();
        path_ = ::mkdtemp(name.data());
    }
    ~Folder() { fs::remove_all(path_); }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path_)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    fs::path path_;
};

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// A write call that passes on at most `step` bytes at a time and, once `limit` bytes have gone
// through, fails with `error` (or takes nothing, for error 0).
WriteCall FailingWrite(std::size_t limit, int error, std::size_t step = 4096) {
    auto total = std::make_shared<std::size_t>(0);
    return [=](int fd, const char* data, std::size_t size) -> long {
        if (*total >= limit) {
            errno = error;
            return error == 0 ? 0 : -1;
        }
        const std::size_t allowed = std::min({size, step, limit - *total});
        const long written = SystemWrite()(fd, data, allowed);
        *total += static_cast<std::size_t>(std::max(written, 0L));
        return written;
    };
}

const std::string kOriginal = "il lavoro dell'utente\n";
const std::string kBytes = [] {
    std::string bytes;
    for (int i = 0; i < 20000; ++i) {
        bytes += "riga " + std::to_string(i) + '\n';
    }
    return bytes;
}();

TEST(WriteFileWholeTest, AFailedWriteLeavesTheDiskAsItWas) {
    const struct {
        const char* name;
        WriteCall write;
        const char* cause;
    } rows[] = {
        {"disk full after 1000 bytes", FailingWrite(1000, ENOSPC), "il disco è pieno"},
        {"disk full at the first byte", FailingWrite(0, ENOSPC), "il disco è pieno"},
        {"quota exhausted", FailingWrite(70000, EDQUOT), "il disco è pieno"},
        {"device error", FailingWrite(5000, EIO), "errore di lettura o scrittura del disco"},
        {"a write that takes no byte", FailingWrite(5000, 0),
         "errore di lettura o scrittura del disco"},
        {"an unnamed system error", FailingWrite(5000, ENXIO), "errore di sistema n. "},
    };
    for (const auto& row : rows) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (existing ? ", over a file" : ", new file"));
            const Folder folder;
            const std::string path = folder.File("analisi.svg");
            if (existing) {
                Put(path, kOriginal);
            }
            const auto message = WriteFileWhole(path, kBytes, row.write);
            ASSERT_TRUE(message.has_value());
            EXPECT_EQ(message->rfind("Impossibile scrivere «" + path + "»: " + row.cause, 0), 0u)
                << *message;
            EXPECT_NE(message->find("Nessun file è stato salvato"), std::string::npos);
            EXPECT_EQ(message->find("rimasto com'era") != std::string::npos, existing);
            if (existing) {
                EXPECT_EQ(Content(path), kOriginal);
                EXPECT_EQ(folder.Names(), std::set<std::string>{"analisi.svg"});
            } else {
                EXPECT_TRUE(folder.Names().empty());
            }
        }
    }
}

TEST(WriteFileWholeTest, ShortAndInterruptedWritesStillWriteEveryByte) {
    int interruptions = 3;
    const struct {
        const char* name;
        WriteCall write;
    } rows[] = {
        {"the system's write", SystemWrite()},
        {"seven bytes at a time", FailingWrite(kBytes.size(), ENOSPC, 7)},
        {"interrupted by signals",
         [&](int fd, const char* data, std::size_t size) -> long {
             if (interruptions-- > 0) {
                 errno = EINTR;
                 return -1;
             }
             return SystemWrite()(fd, data, size);
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Folder folder;
        const std::string path = folder.File("dati.csv");
        Put(path, kOriginal);
        EXPECT_EQ(WriteFileWhole(path, kBytes, row.write), std::nullopt);
        EXPECT_EQ(Content(path), kBytes);
        EXPECT_EQ(folder.Names(), std::set<std::string>{"dati.csv"});
    }
}

TEST(WriteFileWholeTest, APlaceThatCannotHoldTheFileIsNamed) {
    const Folder folder;
    fs::create_directory(folder.File("cartella"));
    Put(folder.File("file"), kOriginal);
    const struct {
        const char* name;
        std::string path;
        std::string cause;
    } rows[] = {
        {"missing folder", folder.File("manca/analisi.png"),
         "la cartella «" + folder.File("manca") + "» non esiste"},
        {"a folder in the way", folder.File("cartella"), "al suo posto c'è una cartella"},
        {"a file for a folder", folder.File("file/analisi.png"),
         "«" + folder.File("file") + "» non è una cartella"},
        {"a device", "/dev/null", "non è un file normale"},
        {"no name", folder.File("cartella") + "/", "manca il nome del file"},
        {"an empty path", "", "manca il nome del file"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto message = WriteFileWhole(row.path, kBytes);
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find("»: " + row.cause), std::string::npos) << *message;
    }
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"cartella", "file"}));
    EXPECT_EQ(Content(folder.File("file")), kOriginal);
    EXPECT_TRUE(fs::is_empty(folder.File("cartella")));
}

TEST(WriteFileWholeTest, AReplacedFileKeepsItsLinkAndPermissions) {
    const Folder folder;
    const std::string file = folder.File("vero.pdf");
    const std::string link = folder.File("collegamento.pdf");
    Put(file, kOriginal);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    fs::create_symlink(file, link);
    EXPECT_EQ(WriteFileWhole(link, kBytes), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Content(file), kBytes);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"collegamento.pdf", "vero.pdf"}));
}

} // namespace
} // namespace lchp
