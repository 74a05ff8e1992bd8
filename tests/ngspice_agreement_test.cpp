// Runs the exported netlist in ngspice and compares V(out) with the ladder model, design by design.
// The path of ngspice comes in the NGSPICE environment variable, set by CTest.

#include "filter/design.h"
#include "filter/ladder.h"
#include "filter/spice_netlist.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace lchp {
namespace {

namespace fs = std::filesystem;

constexpr int kTimeoutSeconds = 60;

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

std::string NgspicePath() {
    const char* path = std::getenv("NGSPICE");
    return path != nullptr ? path : "";
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out.flush());
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ngspice in batch mode under a time limit, its output to log; true when it exits with 0.
bool RunNgspice(const fs::path& input, const fs::path& log) {
    const std::string command = "timeout " + std::to_string(kTimeoutSeconds) + " '" +
                                NgspicePath() + "' -b '" + input.string() + "' > '" + log.string() +
                                "' 2>&1";
    return std::system(command.c_str()) == 0;
}

// The rows "frequency re im" that wrdata writes for a complex vector, 17 significant digits.
std::vector<SimulatedPoint> ParseWrdata(const std::string& text) {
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

// The exported netlist is loaded unchanged by a control script that asks for every digit.
std::string ControlScript(const fs::path& netlist, const fs::path& data) {
    return "*ng_script\n"
           ".control\n"
           "set numdgt=16\n"
           "source " +
           netlist.string() +
           "\n"
           "run\n"
           "wrdata " +
           data.string() + " v(" + std::string(kSpiceOutputNode) +
           ")\n"
           ".endc\n";
}

// A missing simulator fails every test here, saying so, rather than skipping it.
class NgspiceAgreementTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string ngspice = NgspicePath();
        ASSERT_FALSE(ngspice.empty() || access(ngspice.c_str(), X_OK) != 0)
            << "ngspice is missing (NGSPICE='" << ngspice
            << "'): bash scripts/test.sh installs it from Debian";
    }
};

struct DesignRow {
    const char* name;
    const char* type;
    double Fo;
    double R;
    int cells;
};

// Both types, one and two cells, Fo from 10 Hz to 2 GHz and R from 1 ohm to 100 kohm.
const DesignRow kDesigns[] = {
    {"Butterworth 1 kHz 8 ohm one cell", "Butterworth", 1e3, 8, 1},
    {"Chebyschev 1 kHz 8 ohm two cells", "Chebyschev", 1e3, 8, 2},
    {"Butterworth 1 MHz 50 ohm two cells", "Butterworth", 1e6, 50, 2},
    {"Chebyschev 1 MHz 50 ohm one cell", "Chebyschev", 1e6, 50, 1},
    {"Butterworth 50 Hz 600 ohm two cells", "Butterworth", 50, 600, 2},
    {"Chebyschev 20 kHz 10 kohm one cell", "Chebyschev", 2e4, 1e4, 1},
    {"Butterworth 300 MHz 75 ohm one cell", "Butterworth", 3e8, 75, 1},
    {"Chebyschev 2 GHz 1 ohm two cells", "Chebyschev", 2e9, 1, 2},
    {"Butterworth 10 Hz 100 kohm two cells", "Butterworth", 10, 1e5, 2},
    {"Chebyschev 440 Hz 4 ohm two cells", "Chebyschev", 440, 4, 2},
};

struct Worst {
    double dB = 0;
    double degrees = 0;
};

void CompareWithModel(const Ladder& ladder, const std::vector<SimulatedPoint>& points,
                      Worst& worst) {
    for (const SimulatedPoint& point : points) {
        SCOPED_TRACE(testing::Message() << "f " << point.f);
        const LadderSample sample = LadderSampleAt(ladder, point.f);
        const double dB = 20 * std::log10(std::abs(point.v));
        const double degrees = std::arg(point.v) * 180 / std::numbers::pi;
        const double dBError = std::abs(sample.levelDb - dB);
        const double degreeError = std::abs(std::remainder(sample.phaseDeg - degrees, 360.0));
        EXPECT_LE(dBError, 1e-6) << "model " << sample.levelDb << " dB, ngspice " << dB;
        EXPECT_LE(degreeError, 1e-6) << "model " << sample.phaseDeg << " deg, ngspice " << degrees;
        worst.dB = std::max(worst.dB, dBError);
        worst.degrees = std::max(worst.degrees, degreeError);
    }
}

TEST_F(NgspiceAgreementTest, ExportedNetlistMatchesTheModel) {
    Worst worst;
    for (const DesignRow& row : kDesigns) {
        SCOPED_TRACE(row.name);
        const Design design = DesignValues(row.Fo, TypeResistance(row.R, row.type));
        const Ladder ladder{row.R, design.L, design.C, row.cells};
        const auto netlist = SpiceNetlist(ladder, {row.Fo / 100, row.Fo * 100, 25, true}, row.name);
        ASSERT_TRUE(netlist);

        const ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path().empty()) << "no scratch directory";
        const fs::path circuit = scratch.path() / "ladder.cir";
        ASSERT_TRUE(WriteFile(circuit, *netlist));
        const fs::path plainLog = scratch.path() / "plain.log";
        EXPECT_TRUE(RunNgspice(circuit, plainLog)) << "the netlist alone did not run:\n"
                                                   << ReadFile(plainLog);

        const fs::path script = scratch.path() / "control.cir";
        const fs::path data = scratch.path() / "vout.txt";
        ASSERT_TRUE(WriteFile(script, ControlScript(circuit, data)));
        const fs::path log = scratch.path() / "control.log";
        ASSERT_TRUE(RunNgspice(script, log)) << ReadFile(log);
        const std::vector<SimulatedPoint> points = ParseWrdata(ReadFile(data));
        ASSERT_GE(points.size(), 50U) << ReadFile(log);
        CompareWithModel(ladder, points, worst);
    }
    std::cout << "worst difference from ngspice: " << worst.dB << " dB, " << worst.degrees
              << " degrees\n";
    RecordProperty("worst_dB", testing::PrintToString(worst.dB));
    RecordProperty("worst_degrees", testing::PrintToString(worst.degrees));
}

// Titles that ngspice would read as something else on a first line.
TEST_F(NgspiceAgreementTest, NetlistRunsWhateverItsTitle) {
    for (const char* title :
         {"*ng_script", ".control", ".end", "* comment", ".include /dev/null"}) {
        SCOPED_TRACE(title);
        const auto netlist = SpiceNetlist({50, 8e-6, 1.5e-9, 2}, {1e5, 1e7, 5, true}, title);
        ASSERT_TRUE(netlist);
        const ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path().empty()) << "no scratch directory";
        const fs::path circuit = scratch.path() / "ladder.cir";
        ASSERT_TRUE(WriteFile(circuit, *netlist));
        const fs::path log = scratch.path() / "plain.log";
        EXPECT_TRUE(RunNgspice(circuit, log)) << ReadFile(log);
        const std::string output = ReadFile(log);
        EXPECT_NE(output.find("No. of Data Rows : 11"), std::string::npos) << output;
        EXPECT_EQ(output.find("arning"), std::string::npos) << output;
    }
}

} // namespace
} // namespace lchp
