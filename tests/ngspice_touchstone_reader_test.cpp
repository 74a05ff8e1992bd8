// The Touchstone reader on the files ngspice writes with wrs2p: the parameters read must be the
// ladder model's.

#include "filter/ladder_network.h"
#include "filter/spice_netlist.h"
#include "ngspice_run.h"
#include "synthesis/high_pass_design.h"
#include "touchstone/touchstone_reader.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <iostream>
#include <string>
#include <utility>

namespace lchp {
namespace {

using namespace ngspice;

TEST(NgspiceTouchstoneReaderTest, ReadsTheFilesNgspiceWrites) {
    const std::string missing = MissingNgspice();
    ASSERT_TRUE(missing.empty()) << missing;
    struct Row {
        const char* name;
        HighPassRequest request;
    };
    HighPassRequest butterworth;
    butterworth.order = 4;
    butterworth.cutoffHz = 2e6;
    butterworth.form = LadderForm::Tee;
    HighPassRequest chebyshev;
    chebyshev.approximation = Approximation::Chebyshev;
    chebyshev.rippleDb = 0.5;
    chebyshev.order = 7;
    chebyshev.cutoffHz = 440;
    chebyshev.sourceR = chebyshev.loadR = 600;
    const Row rows[] = {{"Butterworth N=4 T 2 MHz 50 ohm", butterworth},
                        {"Chebyshev 0.5 dB N=7 pi 440 Hz 600 ohm", chebyshev}};
    double worst = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DesignOutcome outcome = DesignHighPass(row.request);
        ASSERT_TRUE(outcome.design) << outcome.problem->message;
        const LadderNetwork& network = outcome.design->network;
        const double fc = row.request.cutoffHz;
        const ExportText netlist =
            SpiceScatteringNetlist(network, {fc / 10, fc * 10, 50, true}, row.name, "misura.s2p");
        ASSERT_TRUE(netlist.content) << netlist.reason;
        const ScratchDirectory scratch;
        ASSERT_FALSE(scratch.path().empty()) << "no scratch directory";
        const fs::path circuit = scratch.path() / "ladder.cir";
        ASSERT_TRUE(WriteFile(circuit, *netlist.content));
        const fs::path log = scratch.path() / "ladder.log";
        ASSERT_TRUE(RunNgspice(circuit, log)) << ReadFile(log);

        const TouchstoneReading reading =
            ReadTouchstone(ReadFile(scratch.path() / "misura.s2p"), "misura.s2p");
        ASSERT_TRUE(reading.data) << reading.problem;
        EXPECT_EQ(reading.data->referenceR1, network.sourceR);
        EXPECT_EQ(reading.data->referenceR2, network.loadR);
        ASSERT_EQ(reading.data->points.size(), 101U);
        EXPECT_NEAR(reading.data->points.front().f, fc / 10, 1e-9 * fc);
        EXPECT_NEAR(reading.data->points.back().f, fc * 10, 1e-9 * fc);
        for (const TouchstonePoint& point : reading.data->points) {
            const Scattering model = ScatteringAt(network, point.f);
            for (const auto& [expected, read] : {std::pair{model.s11, point.s.s11},
                                                 {model.s21, point.s.s21},
                                                 {model.s12, point.s.s12},
                                                 {model.s22, point.s.s22}}) {
                // 17 digits from the simulator: relative to the parameter, absolute near zeros.
                const double difference =
                    std::abs(expected - read) / std::max(std::abs(expected), 1e-4);
                worst = std::max(worst, difference);
                EXPECT_LE(difference, 1e-9) << point.f << " Hz: " << expected << ", " << read;
            }
        }
    }
    std::cout << "worst difference of ngspice's file as read from the model: " << worst << "\n";
}

} // namespace
} // namespace lchp
