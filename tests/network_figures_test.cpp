#include "filter/network_figures.h"
#include "synthesis/high_pass_design.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace lchp {
namespace {

constexpr auto kL = ElementKind::Inductor;
constexpr auto kC = ElementKind::Capacitor;

HighPassDesign Designed(Approximation approximation, double rippleDb, int order, LadderForm form,
                        double loadR) {
    HighPassRequest request;
    request.approximation = approximation;
    request.rippleDb = rippleDb;
    request.order = order;
    request.form = form;
    request.cutoffHz = 1e6;
    request.sourceR = 50;
    request.loadR = loadR;
    const DesignOutcome outcome = DesignHighPass(request);
    EXPECT_TRUE(outcome.design) << (outcome.problem ? outcome.problem->message : "");
    return outcome.design.value_or(HighPassDesign{});
}

// The synthesis knows its designs' figures in closed form: read from the response they must be
// the same.
TEST(NetworkFiguresTest, LosslessDesignsGiveTheSynthesisFigures) {
    const auto butterworth = Approximation::Butterworth;
    const auto chebyshev = Approximation::Chebyshev;
    struct Row {
        const char* name;
        Approximation approximation;
        double rippleDb;
        int order;
        LadderForm form;
        double loadR;
    };
    const Row rows[] = {
        {"Butterworth N=3 pi", butterworth, 0, 3, LadderForm::Pi, 50},
        {"Butterworth N=9 T", butterworth, 0, 9, LadderForm::Tee, 50},
        {"Butterworth N=4 pi into 30 ohm", butterworth, 0, 4, LadderForm::Pi, 30},
        {"Chebyshev 0.1 dB N=5 pi", chebyshev, 0.1, 5, LadderForm::Pi, 50},
        {"Chebyshev 0.5 dB N=9 T into 100 ohm", chebyshev, 0.5, 9, LadderForm::Tee, 100},
        {"Chebyshev 1 dB N=4 pi into 18 ohm", chebyshev, 1, 4, LadderForm::Pi, 18},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HighPassDesign design =
            Designed(row.approximation, row.rippleDb, row.order, row.form, row.loadR);
        const auto figures =
            ComputeNetworkFigures(design.network, PassBandFrom(design.rippleEdgeHz));
        ASSERT_TRUE(figures);
        EXPECT_NEAR(figures->passBandMaxDb, design.passBandMaxDb, 1e-9);
        EXPECT_EQ(figures->insertionLossDb, -figures->passBandMaxDb);
        ASSERT_TRUE(figures->minus3dBHz);
        EXPECT_NEAR(*figures->minus3dBHz, design.minus3dBHz, 1e-9 * design.minus3dBHz);
        EXPECT_NEAR(figures->worstReturnLossDb, design.worstPassReturnLossDb, 1e-7);
        EXPECT_EQ(figures->lossAddedDb, 0);
    }
}

// One series capacitor C with an ESR r between resistances R: |S21|^2 = 4 R^2 / ((2R + r)^2 +
// X^2) and |S11|^2 = (r^2 + X^2) / ((2R + r)^2 + X^2), X = 1 / (omega C). Both move monotonically
// with X, so the band's best level and the most the ESR takes are at its top, the worst return
// loss at its edge, and half the best power where X^2 = (2R + r)^2 + 2 X_top^2.
TEST(NetworkFiguresTest, SeriesCapacitorWithAnEsrInClosedForm) {
    const double R = 50;
    const double r = 3;
    const double capacitance = 1e-9;
    const LadderNetwork network{
        R, R, {{kC, Placement::Series, capacitance, {kIdealQ, QLaw::ConstantQ, 0, r}}}};
    const PassBand band{2e6, 2e8};
    const auto X = [&](double f) { return 1 / (2 * std::numbers::pi * f * capacitance); };
    const double a = (2 * R + r) * (2 * R + r);
    const double top = X(band.topHz);
    const double edge = X(band.edgeHz);
    const auto figures = ComputeNetworkFigures(network, band);
    ASSERT_TRUE(figures);
    EXPECT_NEAR(figures->passBandMaxDb, 10 * std::log10(4 * R * R / (a + top * top)), 1e-10);
    EXPECT_NEAR(figures->lossAddedDb, 10 * std::log10((a + top * top) / (4 * R * R + top * top)),
                1e-10);
    EXPECT_NEAR(figures->worstReturnLossDb,
                -10 * std::log10((r * r + edge * edge) / (a + edge * edge)), 1e-10);
    EXPECT_NEAR(figures->worstReturnLossHz, band.edgeHz, 1e-9 * band.edgeHz);
    const double x3 = std::sqrt(a + 2 * top * top);
    const double f3 = 1 / (2 * std::numbers::pi * capacitance * x3);
    ASSERT_TRUE(figures->minus3dBHz);
    EXPECT_NEAR(*figures->minus3dBHz, f3, 1e-11 * f3);
}

// Losses take level from the pass band and move the edge; the figures follow the parts' Q.
TEST(NetworkFiguresTest, LowerQLosesMore) {
    const HighPassDesign design = Designed(Approximation::Chebyshev, 0.1, 7, LadderForm::Pi, 50);
    double previousLoss = 0;
    for (const double q : {1000.0, 200.0, 50.0, 20.0}) {
        SCOPED_TRACE(q);
        LadderNetwork network = design.network;
        for (LadderElement& element : network.elements) {
            element.loss = {q, QLaw::ConstantQ, 0, 0};
        }
        const auto figures = ComputeNetworkFigures(network, PassBandFrom(design.rippleEdgeHz));
        ASSERT_TRUE(figures);
        EXPECT_GT(figures->lossAddedDb, previousLoss);
        EXPECT_GT(figures->insertionLossDb, 0);
        EXPECT_LE(figures->insertionLossDb, figures->lossAddedDb);
        previousLoss = figures->lossAddedDb;
    }
}

TEST(NetworkFiguresTest, NothingFromWhatCannotBeRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const LadderNetwork sound{
        50, 50, {{kL, Placement::Shunt, 8e-6}, {kC, Placement::Series, 1.6e-9}}};
    const LadderNetwork unsound{50, 50, {{kL, Placement::Shunt, 8e-6, {0, QLaw::ConstantQ, 0, 0}}}};
    EXPECT_FALSE(ComputeNetworkFigures(unsound, {1e6, 1e8}));
    EXPECT_FALSE(ComputeNetworkFigures(sound, {1e6, 1e6}));
    EXPECT_FALSE(ComputeNetworkFigures(sound, {0, 1e6}));
    EXPECT_FALSE(ComputeNetworkFigures(sound, {nan, 1e6}));
    EXPECT_TRUE(ComputeNetworkFigures(sound, {1e6, 1e8}));
    // The level already below at the top, and a level never reached above the lowest frequency.
    EXPECT_FALSE(FrequencyAtLevel(sound, 1, 1e8, 1e3));
    EXPECT_FALSE(FrequencyAtLevel(sound, -1000, 1e8, 1e5));
    EXPECT_TRUE(FrequencyAtLevel(sound, -3, 1e8, 1e3));
}

} // namespace
} // namespace lchp
