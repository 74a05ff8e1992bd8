#pragma once

// Running ngspice from a test: a scratch folder, the files in it, the batch run and the rows
// wrdata writes. The path of ngspice comes in the NGSPICE environment variable, set by CTest.

#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace lchp::ngspice {

namespace fs = std::filesystem;

inline constexpr int kTimeoutSeconds = 60;

struct SimulatedPoint {
    double f;
    std::complex<double> v;
};

// A directory of its own for one run, removed at the end of the test however it ends.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "lchp-ngspice-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~ScratchDirectory() {
        if (!path_.empty()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

inline std::string NgspicePath() {
    const char* path = std::getenv("NGSPICE");
    return path != nullptr ? path : "";
}

// An empty text when ngspice can be run, otherwise what to tell the one who runs the tests.
inline std::string MissingNgspice() {
    const std::string ngspice = NgspicePath();
    if (!ngspice.empty() && access(ngspice.c_str(), X_OK) == 0) {
        return {};
    }
    return "ngspice is missing (NGSPICE='" + ngspice +
           "'): bash scripts/test.sh installs it from Debian";
}

inline bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ngspice in batch mode under a time limit, in the folder of input (where files it writes by a
// bare name land), its output to log; true when it exits with 0.
inline bool RunNgspice(const fs::path& input, const fs::path& log) {
    const std::string command = "cd '" + input.parent_path().string() + "' && timeout " +
                                std::to_string(kTimeoutSeconds) + " '" + NgspicePath() + "' -b '" +
                                input.string() + "' > '" + log.string() + "' 2>&1";
    return std::system(command.c_str()) == 0;
}

// The rows "frequency re im" that wrdata writes for a complex vector, 17 significant digits.
inline std::vector<SimulatedPoint> ParseWrdata(const std::string& text) {
    std::vector<SimulatedPoint> points;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        double f = 0;
        double re = 0;
        double im = 0;
        if (fields >> f >> re >> im) {
            points.push_back({f, {re, im}});
        }
    }
    return points;
}

} // namespace lchp::ngspice
