// Runs the S-parameter netlist of designed ladders in ngspice: the .ac and .sp results must agree
// with the ladder model, and the Touchstone file ngspice writes with our own.

#include "filter/ladder_network.h"
#include "filter/spice_netlist.h"
#include "ngspice_run.h"
#include "synthesis/high_pass_design.h"
#include "touchstone/ladder_touchstone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <iostream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

using namespace ngspice;
using Cplx = std::complex<double>;

constexpr double kDbTolerance = 1e-6;
constexpr double kDegreeTolerance = 1e-6;
// Near a reflection zero the angle of S11 means nothing: there the parameters are compared as
// complex numbers, to what the doubles of either side hold.
constexpr double kTinyReflection = 1e-4;
constexpr double kAbsoluteTolerance = 1e-12;

struct DesignRow {
    const char* name;
    Approximation approximation;
    double rippleDb; // Chebyshev only
    int order;
    LadderForm form;
    double cutoffHz; // -3 dB (Butterworth) or ripple edge (Chebyshev)
    double sourceR;  // ohm
    double loadR;    // ohm; 0: the load the synthesis offers for this order and form
};

constexpr auto kButterworth = Approximation::Butterworth;
constexpr auto kChebyshev = Approximation::Chebyshev;
constexpr auto kPi = LadderForm::Pi;
constexpr auto kTee = LadderForm::Tee;

// Both approximations, both forms, odd and even orders up to 15, loads the synthesis offers and
// loads asked for; cut-offs from 50 Hz to 2 GHz and resistances from 4 ohm to 10 kohm.
const DesignRow kDesigns[] = {
    {"Butterworth N=1 pi 1 kHz 8 ohm", kButterworth, 0, 1, kPi, 1e3, 8, 8},
    {"Butterworth N=2 T 1 MHz 50 ohm", kButterworth, 0, 2, kTee, 1e6, 50, 50},
    {"Butterworth N=5 pi 10 MHz 50 ohm into 75 ohm", kButterworth, 0, 5, kPi, 1e7, 50, 75},
    {"Butterworth N=8 T 100 kHz 600 ohm into 1200 ohm", kButterworth, 0, 8, kTee, 1e5, 600, 1200},
    {"Butterworth N=10 pi 100 kHz 600 ohm into 300 ohm", kButterworth, 0, 10, kPi, 1e5, 600, 300},
    {"Butterworth N=15 pi 2 GHz 50 ohm", kButterworth, 0, 15, kPi, 2e9, 50, 50},
    {"Chebyshev 0.1 dB N=3 T 1 MHz 50 ohm", kChebyshev, 0.1, 3, kTee, 1e6, 50, 50},
    {"Chebyshev 0.5 dB N=4 pi 1 MHz 50 ohm", kChebyshev, 0.5, 4, kPi, 1e6, 50, 0},
    {"Chebyshev 0.01 dB N=6 T 20 kHz 4 ohm", kChebyshev, 0.01, 6, kTee, 2e4, 4, 0},
    {"Chebyshev 1 dB N=9 pi 440 Hz 10 kohm", kChebyshev, 1, 9, kPi, 440, 1e4, 1e4},
    {"Chebyshev 3 dB N=12 T 50 Hz 100 ohm", kChebyshev, 3, 12, kTee, 50, 100, 0},
    {"Chebyshev 0.5 dB N=14 pi 300 MHz 75 ohm", kChebyshev, 0.5, 14, kPi, 3e8, 75, 0},
    {"Chebyshev 0.1 dB N=15 T 1 MHz 50 ohm", kChebyshev, 0.1, 15, kTee, 1e6, 50, 50},
    {"Chebyshev 0.2 dB N=5 pi 1 MHz 50 ohm into 100 ohm", kChebyshev, 0.2, 5, kPi, 1e6, 50, 100},
};

// The synthesis's ladder for the row. With no load given, the equal load when it can be built,
// otherwise the load the synthesis offers instead for the same order and form.
LadderNetwork Design(const DesignRow& row) {
    HighPassRequest request;
    request.approximation = row.approximation;
    request.rippleDb = row.approximation == kChebyshev ? row.rippleDb : request.rippleDb;
    request.cutoffHz = row.cutoffHz;
    request.order = row.order;
    request.form = row.form;
    request.sourceR = row.sourceR;
    request.loadR = row.loadR > 0 ? row.loadR : row.sourceR;
    DesignOutcome outcome = DesignHighPass(request);
    if (row.loadR == 0 && outcome.problem) {
        for (const DesignAlternative& alternative : outcome.problem->alternatives) {
            if (alternative.request.order == row.order && alternative.request.form == row.form) {
                outcome = DesignHighPass(alternative.request);
                break;
            }
        }
    }
    EXPECT_TRUE(outcome.design) << (outcome.problem ? outcome.problem->message : "");
    EXPECT_TRUE(!outcome.design || outcome.design->order == row.order);
    return outcome.design ? outcome.design->network : LadderNetwork{};
}

struct Worst {
    double dB = 0;
    double degrees = 0;
    double absolute = 0;
    void Add(const Worst& other) {
        dB = std::max(dB, other.dB);
        degrees = std::max(degrees, other.degrees);
        absolute = std::max(absolute, other.absolute);
    }
};

// One parameter against the model's: in dB and degrees, or as complex numbers near a zero.
Worst Compare(const char* what, Cplx model, Cplx simulated) {
    SCOPED_TRACE(what);
    Worst worst;
    EXPECT_TRUE(std::isfinite(model.real()) && std::isfinite(model.imag())) << model;
    if (std::abs(model) < kTinyReflection) {
        worst.absolute = std::abs(model - simulated);
        EXPECT_LE(worst.absolute, kAbsoluteTolerance)
            << "model " << model << ", ngspice " << simulated;
        return worst;
    }
    worst.dB = std::abs(20 * std::log10(std::abs(model) / std::abs(simulated)));
    worst.degrees =
        std::abs(std::remainder(std::arg(model / simulated) * 180 / std::numbers::pi, 360.0));
    EXPECT_LE(worst.dB, kDbTolerance) << "model " << model << ", ngspice " << simulated;
    EXPECT_LE(worst.degrees, kDegreeTolerance) << "model " << model << ", ngspice " << simulated;
    return worst;
}

// The rows of a two-port Touchstone file in RI as f, S11, S21, S12, S22, whatever its version.
struct FileRow {
    double f;
    Scattering s;
};
std::vector<FileRow> ReadTouchstone(const std::string& text) {
    const bool version2 = text.find("[Version] 2.0") != std::string::npos;
    std::vector<FileRow> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string::npos || line[start] == '!' || line[start] == '#' ||
            line[start] == '[') {
            continue;
        }
        std::istringstream fields(line);
        std::array<double, 9> v{};
        for (double& value : v) {
            fields >> value;
        }
        if (!fields) {
            ADD_FAILURE() << "unreadable row: " << line;
            continue;
        }
        const Cplx first{v[3], v[4]};
        const Cplx second{v[5], v[6]};
        rows.push_back(
            {v[0],
             {{v[1], v[2]}, version2 ? second : first, version2 ? first : second, {v[7], v[8]}}});
    }
    return rows;
}

// The netlist without the last line of its .control block, which quits.
std::string WithoutQuit(std::string netlist) {
    const std::size_t quit = netlist.rfind("quit\n.endc\n");
    EXPECT_NE(quit, std::string::npos) << netlist;
    return quit == std::string::npos ? netlist : netlist.erase(quit, 5);
}

// Loads a netlist (its .control block runs), then writes the .ac sweep's V(out) with every digit.
std::string WrapperScript(const fs::path& netlist, const fs::path& data) {
    return "*ng_script\n.control\nset numdgt=16\nsource " + netlist.string() +
           "\nsetplot ac1\nwrdata " + data.string() + " v(out)\nquit\n.endc\n";
}

class NgspiceLadderTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string missing = MissingNgspice();
        ASSERT_TRUE(missing.empty()) << missing;
    }
};

struct Worsts {
    Worst ac;
    Worst sp;
    Worst files;
    void Print(const char* what) const {
        for (const auto& [name, worst] : {std::pair{".ac", ac}, {".sp", sp}, {"wrs2p", files}}) {
            std::cout << "worst difference from ngspice " << name << what << ": " << worst.dB
                      << " dB, " << worst.degrees << " degrees, " << worst.absolute
                      << " near zeros\n";
        }
    }
};

// The S-parameter netlist of the network through ngspice, 20 points a decade over two decades
// around cutoffHz: its .ac and .sp results against the model, and the Touchstone file it writes
// against our own.
void CompareWithNgspice(const LadderNetwork& network, double cutoffHz, const char* name,
                        Worsts& worsts) {
    const AcAnalysis analysis{cutoffHz / 10, cutoffHz * 10, 20, true};
    const ExportText netlist = SpiceScatteringNetlist(network, analysis, name, "ngspice.s2p");
    ASSERT_TRUE(netlist.content) << netlist.reason;

    const ScratchDirectory scratch;
    ASSERT_FALSE(scratch.path().empty()) << "no scratch directory";
    const fs::path circuit = scratch.path() / "ladder.cir";
    ASSERT_TRUE(WriteFile(circuit, *netlist.content));
    const fs::path plainLog = scratch.path() / "plain.log";
    ASSERT_TRUE(RunNgspice(circuit, plainLog)) << ReadFile(plainLog);
    const std::string written = ReadFile(scratch.path() / "ngspice.s2p");
    EXPECT_NE(written.find("# Hz S RI R "), std::string::npos) << ReadFile(plainLog);

    const fs::path staying = scratch.path() / "staying.cir";
    ASSERT_TRUE(WriteFile(staying, WithoutQuit(*netlist.content)));
    const fs::path script = scratch.path() / "wrapper.cir";
    const fs::path data = scratch.path() / "vout.txt";
    ASSERT_TRUE(WriteFile(script, WrapperScript(staying, data)));
    const fs::path log = scratch.path() / "wrapper.log";
    ASSERT_TRUE(RunNgspice(script, log)) << ReadFile(log);

    // .ac: V(out) with a 1 V source is S21 / (2 sqrt(RS / RL)).
    const double toS21 = 2 * std::sqrt(network.sourceR / network.loadR);
    const std::vector<SimulatedPoint> points = ParseWrdata(ReadFile(data));
    ASSERT_EQ(points.size(), 41U) << ReadFile(log);
    for (const SimulatedPoint& point : points) {
        SCOPED_TRACE(testing::Message() << "ac f " << point.f);
        worsts.ac.Add(Compare("S21", ScatteringAt(network, point.f).s21, toS21 * point.v));
    }

    // .sp, as wrs2p wrote it.
    const std::vector<FileRow> simulated = ReadTouchstone(written);
    ASSERT_EQ(simulated.size(), points.size()) << written;
    std::vector<double> frequencies;
    for (const FileRow& point : simulated) {
        SCOPED_TRACE(testing::Message() << "sp f " << point.f);
        const Scattering model = ScatteringAt(network, point.f);
        worsts.sp.Add(Compare("S11", model.s11, point.s.s11));
        worsts.sp.Add(Compare("S21", model.s21, point.s.s21));
        worsts.sp.Add(Compare("S12", model.s12, point.s.s12));
        worsts.sp.Add(Compare("S22", model.s22, point.s.s22));
        frequencies.push_back(point.f);
    }

    // Our file at ngspice's frequencies: the same rows, whatever the version.
    const ExportText ours =
        LadderTouchstone(network, frequencies, TouchstoneFormat::RealImaginary, name);
    ASSERT_TRUE(ours.content) << ours.reason;
    EXPECT_EQ(ours.content->find("[Version]") != std::string::npos,
              network.sourceR != network.loadR);
    const std::vector<FileRow> exported = ReadTouchstone(*ours.content);
    ASSERT_EQ(exported.size(), simulated.size());
    for (std::size_t i = 0; i < exported.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "file f " << exported[i].f);
        EXPECT_EQ(exported[i].f, simulated[i].f);
        worsts.files.Add(Compare("S11", exported[i].s.s11, simulated[i].s.s11));
        worsts.files.Add(Compare("S21", exported[i].s.s21, simulated[i].s.s21));
        worsts.files.Add(Compare("S12", exported[i].s.s12, simulated[i].s.s12));
        worsts.files.Add(Compare("S22", exported[i].s.s22, simulated[i].s.s22));
    }
}

TEST_F(NgspiceLadderTest, ScatteringNetlistAndTouchstoneMatchTheModel) {
    Worsts worsts;
    for (const DesignRow& row : kDesigns) {
        SCOPED_TRACE(row.name);
        const LadderNetwork network = Design(row);
        ASSERT_EQ(network.elements.size(), static_cast<std::size_t>(row.order));
        CompareWithNgspice(network, row.cutoffHz, row.name, worsts);
    }
    worsts.Print("");
}

// Real parts: the loss resistances the netlist writes, a frequency expression for a constant Q,
// give ngspice the response the model computes.
TEST_F(NgspiceLadderTest, LossyNetlistsMatchTheModel) {
    struct LossRow {
        const char* name;
        const DesignRow& design;
        PartLoss inductors;
        PartLoss capacitors;
    };
    const QLaw constantQ = QLaw::ConstantQ;
    const QLaw fixedR = QLaw::ResistanceAtQFrequency;
    const LossRow rows[] = {
        {"inductors Q 30, capacitors ESR 0.2 ohm",
         kDesigns[2],
         {30, constantQ, 0, 0},
         {kIdealQ, constantQ, 0, 0.2}},
        {"inductors Q 50 at the cut-off with 0.5 ohm DC, capacitors Q 200",
         kDesigns[6],
         {50, fixedR, 1e6, 0.5},
         {200, constantQ, 0, 0}},
        {"inductors Q 10 with 5 ohm DC, capacitors Q 500 at 440 Hz with 1 ohm ESR",
         kDesigns[9],
         {10, constantQ, 0, 5},
         {500, fixedR, 440, 1}},
        {"inductors Q 80, capacitors Q 300 at 1 GHz",
         kDesigns[11],
         {80, constantQ, 0, 0},
         {300, fixedR, 1e9, 0}},
        {"inductors of 2 ohm alone, capacitors Q 40",
         kDesigns[7],
         {kIdealQ, constantQ, 0, 2},
         {40, constantQ, 0, 0}},
    };
    Worsts worsts;
    for (const LossRow& row : rows) {
        SCOPED_TRACE(testing::Message() << row.design.name << ", " << row.name);
        LadderNetwork network = Design(row.design);
        ASSERT_EQ(network.elements.size(), static_cast<std::size_t>(row.design.order));
        for (LadderElement& element : network.elements) {
            element.loss = element.kind == ElementKind::Inductor ? row.inductors : row.capacitors;
        }
        CompareWithNgspice(network, row.design.cutoffHz, row.name, worsts);
    }
    worsts.Print(" with losses");
}

// The plain netlist of a general ladder gives the same V(out) as the port netlist's .ac sweep.
TEST_F(NgspiceLadderTest, PlainNetlistMatchesTheModel) {
    Worst worst;
    for (const DesignRow& row : {kDesigns[4], kDesigns[11], kDesigns[12]}) {
        SCOPED_TRACE(row.name);
        const LadderNetwork network = Design(row);
        ASSERT_EQ(network.elements.size(), static_cast<std::size_t>(row.order));
        const ExportText netlist =
            SpiceNetlist(network, {row.cutoffHz / 10, row.cutoffHz * 10, 10, true}, row.name);
        ASSERT_TRUE(netlist.content) << netlist.reason;
        const ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path().empty()) << "no scratch directory";
        const fs::path circuit = scratch.path() / "ladder.cir";
        ASSERT_TRUE(WriteFile(circuit, *netlist.content));
        const fs::path script = scratch.path() / "control.cir";
        const fs::path data = scratch.path() / "vout.txt";
        ASSERT_TRUE(WriteFile(script, "*ng_script\n.control\nset numdgt=16\nsource " +
                                          circuit.string() + "\nrun\nwrdata " + data.string() +
                                          " v(out)\n.endc\n"));
        const fs::path log = scratch.path() / "control.log";
        ASSERT_TRUE(RunNgspice(script, log)) << ReadFile(log);
        const std::vector<SimulatedPoint> points = ParseWrdata(ReadFile(data));
        ASSERT_EQ(points.size(), 21U) << ReadFile(log);
        const double toS21 = 2 * std::sqrt(network.sourceR / network.loadR);
        for (const SimulatedPoint& point : points) {
            SCOPED_TRACE(testing::Message() << "f " << point.f);
            worst.Add(Compare("S21", ScatteringAt(network, point.f).s21, toS21 * point.v));
        }
    }
    std::cout << "worst difference of the plain netlist: " << worst.dB << " dB, " << worst.degrees
              << " degrees\n";
}

} // namespace
} // namespace lchp
