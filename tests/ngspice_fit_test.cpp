// The as-built fit on measurements that ngspice writes (wrs2p) for ladders whose parts are off by
// known amounts and whose coils have known series resistances: from a start at the design values
// it must recover every value and Q, and, with the noise of a bench measurement added, every
// value still, and Q within the confidence it states.

#include "diagnosis/as_built_fit.h"
#include "filter/ladder_network.h"
#include "filter/spice_netlist.h"
#include "ngspice_run.h"
#include "synthesis/high_pass_design.h"
#include "touchstone/touchstone_reader.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lchp {
namespace {

using namespace ngspice;

constexpr double kNoiseDb = 0.05;
constexpr double kNoiseDegrees = 0.5;

struct FitRow {
    const char* name;
    Approximation approximation;
    double rippleDb; // Chebyshev only
    int order;
    LadderForm form;
    double cutoffHz;
    double sourceR; // ohm
    double loadR;   // ohm
};

constexpr auto kButterworth = Approximation::Butterworth;
constexpr auto kChebyshev = Approximation::Chebyshev;

// N = 3 to 9, both approximations and forms, one pair of unequal terminations, cut-offs from
// 440 Hz to 50 MHz.
const FitRow kRows[] = {
    {"Butterworth N=3 pi 1 MHz 50 ohm", kButterworth, 0, 3, LadderForm::Pi, 1e6, 50, 50},
    {"Butterworth N=4 T 100 kHz 600 ohm", kButterworth, 0, 4, LadderForm::Tee, 1e5, 600, 600},
    {"Chebyshev 0.1 dB N=5 T 10 MHz 50 ohm", kChebyshev, 0.1, 5, LadderForm::Tee, 1e7, 50, 50},
    {"Chebyshev 0.5 dB N=6 T 2 MHz 50 ohm into 100 ohm", kChebyshev, 0.5, 6, LadderForm::Tee, 2e6,
     50, 100},
    {"Chebyshev 0.5 dB N=7 pi 440 Hz 10 kohm", kChebyshev, 0.5, 7, LadderForm::Pi, 440, 1e4, 1e4},
    {"Butterworth N=8 pi 50 MHz 75 ohm", kButterworth, 0, 8, LadderForm::Pi, 5e7, 75, 75},
    {"Chebyshev 0.2 dB N=9 pi 1 MHz 50 ohm", kChebyshev, 0.2, 9, LadderForm::Pi, 1e6, 50, 50},
};

LadderNetwork Design(const FitRow& row) {
    HighPassRequest request;
    request.approximation = row.approximation;
    request.rippleDb = row.approximation == kChebyshev ? row.rippleDb : request.rippleDb;
    request.order = row.order;
    request.form = row.form;
    request.cutoffHz = row.cutoffHz;
    request.sourceR = row.sourceR;
    request.loadR = row.loadR;
    const DesignOutcome outcome = DesignHighPass(request);
    EXPECT_TRUE(outcome.design) << (outcome.problem ? outcome.problem->message : "");
    return outcome.design ? outcome.design->network : LadderNetwork{};
}

// What was built: each value off by a draw from -15 % to +15 %, each coil with the series
// resistance of a Q drawn from 20 to 200 at the cut-off.
struct Built {
    LadderNetwork network;
    std::vector<double> q; // of the inductors, in ladder order
};

Built Build(const LadderNetwork& design, double cutoffHz, std::mt19937& random) {
    std::uniform_real_distribution<double> deviation(-0.15, 0.15);
    std::uniform_real_distribution<double> quality(20, 200);
    Built built{design, {}};
    for (LadderElement& element : built.network.elements) {
        element.value *= 1 + deviation(random);
        if (element.kind == ElementKind::Inductor) {
            const double q = quality(random);
            built.q.push_back(q);
            element.loss.seriesR = 2 * std::numbers::pi * cutoffHz * element.value / q;
        }
    }
    return built;
}

// The measurement ngspice writes for the network over fc / 10 to 10 fc, 401 points. wrs2p states
// one reference resistance, the source's, though port 2 ends on the load: the netlist says so in
// a comment, and the data is given port 2's reference here.
std::optional<TwoPortData> Simulated(const LadderNetwork& network, double cutoffHz,
                                     const std::string& title) {
    const ExportText netlist = SpiceScatteringNetlist(
        network, {cutoffHz / 10, cutoffHz * 10, 200, true}, title, "misura.s2p");
    EXPECT_TRUE(netlist.content) << netlist.reason;
    const ScratchDirectory scratch;
    EXPECT_FALSE(scratch.path().empty()) << "no scratch directory";
    if (!netlist.content || scratch.path().empty()) {
        return std::nullopt;
    }
    const fs::path circuit = scratch.path() / "built.cir";
    const fs::path log = scratch.path() / "built.log";
    EXPECT_TRUE(WriteFile(circuit, *netlist.content));
    EXPECT_TRUE(RunNgspice(circuit, log)) << ReadFile(log);
    TouchstoneReading reading =
        ReadTouchstone(ReadFile(scratch.path() / "misura.s2p"), "misura.s2p");
    EXPECT_TRUE(reading.data) << reading.problem;
    if (reading.data) {
        EXPECT_EQ(reading.data->points.size(), 401U);
        reading.data->referenceR2 = network.loadR;
    }
    return reading.data;
}

// Every parameter with a seeded normal error of kNoiseDb in level and kNoiseDegrees in phase.
TwoPortData WithNoise(TwoPortData data, std::mt19937& random) {
    std::normal_distribution<double> normal(0, 1);
    const auto noisy = [&](std::complex<double> s) {
        const double gain = std::pow(10.0, kNoiseDb * normal(random) / 20);
        return s * std::polar(gain, kNoiseDegrees * normal(random) * std::numbers::pi / 180);
    };
    for (TouchstonePoint& point : data.points) {
        point.s = {noisy(point.s.s11), noisy(point.s.s21), noisy(point.s.s12), noisy(point.s.s22)};
    }
    return data;
}

// The truth a parameter is compared to.
double TruthOf(const FitParameter& parameter, const Built& built) {
    if (parameter.quantity == FitQuantity::Value) {
        return built.network.elements[parameter.index].value;
    }
    std::size_t inductor = 0;
    for (std::size_t i = 0; i < parameter.index; ++i) {
        inductor += built.network.elements[i].kind == ElementKind::Inductor;
    }
    return built.q[inductor];
}

TEST(NgspiceFitTest, RecoversBuiltValuesFromNgspiceMeasurements) {
    const std::string missing = MissingNgspice();
    ASSERT_TRUE(missing.empty()) << missing;
    // "built": a value's deviation from its design value in %, or a coil's Q.
    std::printf("%-50s %-7s %9s %11s %11s %9s\n", "design", "part", "built", "exact err %",
                "noisy err %", "2 sigma %");
    double worstValue[2] = {0, 0};
    double worstQ[2] = {0, 0};
    for (const FitRow& row : kRows) {
        SCOPED_TRACE(row.name);
        const LadderNetwork design = Design(row);
        ASSERT_EQ(design.elements.size(), static_cast<std::size_t>(row.order));
        std::mt19937 random(static_cast<unsigned>(1000 + row.order));
        const Built built = Build(design, row.cutoffHz, random);
        const std::optional<TwoPortData> measured =
            Simulated(built.network, row.cutoffHz, row.name);
        ASSERT_TRUE(measured);
        const FitReport exact = FitAsBuilt(design, row.cutoffHz, *measured, {});
        const FitReport noisy = FitAsBuilt(design, row.cutoffHz, WithNoise(*measured, random), {});
        ASSERT_EQ(exact.outcome, FitOutcome::Converged) << exact.problem;
        ASSERT_EQ(noisy.outcome, FitOutcome::Converged) << noisy.problem;
        ASSERT_EQ(exact.values.size(), noisy.values.size());
        for (std::size_t k = 0; k < exact.values.size(); ++k) {
            const FitParameter& parameter = exact.values[k].parameter;
            SCOPED_TRACE(parameter.name);
            const bool isQ = parameter.quantity == FitQuantity::InductorQ;
            const double truth = TruthOf(parameter, built);
            const double exactError = exact.values[k].fitted / truth - 1;
            const double noisyError = noisy.values[k].fitted / truth - 1;
            const double sigma = noisy.values[k].sigma;
            std::printf("%-50s %-7s %+9.2f %+11.2e %+11.2e %9.2e%s\n", row.name,
                        parameter.name.c_str(), isQ ? truth : (truth / parameter.start - 1) * 100,
                        exactError * 100, noisyError * 100, 2 * sigma * 100,
                        noisy.values[k].determined ? "" : " non determinato");
            EXPECT_TRUE(exact.values[k].determined) << exact.values[k].sigma;
            EXPECT_LE(std::abs(exactError), isQ ? 0.10 : 0.005);
            if (isQ) {
                // Noise hides a high Q: the fit must say how far to trust it, and hold to it.
                EXPECT_LE(std::abs(noisyError), std::max(3 * sigma, 0.10)) << sigma;
            } else {
                EXPECT_TRUE(noisy.values[k].determined) << sigma;
                EXPECT_LE(std::abs(noisyError), 0.02);
            }
            double* worst = isQ ? worstQ : worstValue;
            worst[0] = std::max(worst[0], std::abs(exactError));
            worst[1] = std::max(worst[1], std::abs(noisyError));
        }
        EXPECT_LT(exact.rms, 1e-6);
        EXPECT_LT(noisy.rms, 0.02);
    }
    std::printf("worst recovered error: values %.2e %% exact, %.2e %% with noise; Q %.2e %% "
                "exact, %.2e %% with noise\n",
                worstValue[0] * 100, worstValue[1] * 100, worstQ[0] * 100, worstQ[1] * 100);
}

} // namespace
} // namespace lchp
