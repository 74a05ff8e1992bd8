// Runs the exported netlist in ngspice and compares V(out) with the ladder model, design by design.

#include "filter/design.h"
#include "filter/ladder.h"
#include "filter/spice_netlist.h"
#include "ngspice_run.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace lchp {
namespace {

using namespace ngspice;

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
        const std::string missing = MissingNgspice();
        ASSERT_TRUE(missing.empty()) << missing;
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
