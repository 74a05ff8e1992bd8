// The check of a design against the mask of its requirements: an exact design touches its limits
// and keeps them; a response that leaves them, even between the points a plot would draw, is
// found out.

#include "analysis/ladder_analysis.h"
#include "designer/design_analysis.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace lchp {
namespace {

HighPassRequest Request(Approximation approximation, double rippleDb, int order, LadderForm form,
                        double loadR) {
    HighPassRequest request;
    request.approximation = approximation;
    request.rippleDb = rippleDb;
    request.cutoffHz = 1e6;
    request.order = order;
    request.sourceR = 50;
    request.loadR = loadR;
    request.form = form;
    return request;
}

TEST(MaskCheckTest, ExactDesignsTouchTheirLimitsAndKeepThem) {
    struct Row {
        const char* name;
        HighPassRequest request;
    };
    HighPassRequest minus3 = Request(Approximation::Chebyshev, 1, 7, LadderForm::Tee, 50);
    minus3.cutoffMeaning = CutoffMeaning::Minus3dB;
    HighPassRequest withStop = Request(Approximation::Chebyshev, 0.1, 0, LadderForm::Pi, 50);
    withStop.stopBand = StopBandRequirement{400e3, 60};
    const Row rows[] = {
        {"Butterworth N = 1", Request(Approximation::Butterworth, 0, 1, LadderForm::Pi, 50)},
        {"Butterworth N = 6 T, RL = 2 RS",
         Request(Approximation::Butterworth, 0, 6, LadderForm::Tee, 100)},
        {"Butterworth N = 20", Request(Approximation::Butterworth, 0, 20, LadderForm::Pi, 50)},
        {"Chebyshev 0.1 dB N = 5 T",
         Request(Approximation::Chebyshev, 0.1, 5, LadderForm::Tee, 50)},
        {"Chebyshev 0.01 dB N = 9, RL = 2 RS",
         Request(Approximation::Chebyshev, 0.01, 9, LadderForm::Pi, 100)},
        {"Chebyshev 3 dB N = 20 at its load",
         Request(Approximation::Chebyshev, 3, 20, LadderForm::Pi, 50 / 5.8095)},
        {"Chebyshev 1 dB N = 7 cut at -3 dB", minus3},
        {"Chebyshev 0.1 dB, order from a stop band", withStop},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DesignOutcome outcome = DesignHighPass(row.request);
        ASSERT_TRUE(outcome.design.has_value()) << outcome.problem->message;
        const auto mask = MaskFor(row.request, *outcome.design, row.request.stopBand);
        const MaskVerdict verdict = CheckMask(outcome.design->network, mask);
        EXPECT_TRUE(verdict.met);
        // At the cut-off (and at every ripple peak) the level is the limit itself.
        EXPECT_NEAR(verdict.worstMarginDb, 0, 1e-9);
    }
}

// The least margin over 300 000 points evenly spaced on a logarithmic axis, as a plain
// reference for the packed walk of CheckMask.
double DenseWorstMargin(const LadderNetwork& network, const YieldMask& mask) {
    double worst = std::numeric_limits<double>::infinity();
    constexpr int kPoints = 300'000;
    for (int i = 0; i <= kPoints; ++i) {
        const double f = 1e4 * std::pow(1e4, static_cast<double>(i) / kPoints); // 10 kHz-100 MHz
        const double level = NetworkSampleAt(network, f).s21Db;
        for (const LevelLimit& limit : mask.limits) {
            if (f >= limit.lowHz && f <= limit.highHz) {
                worst =
                    std::min(worst, limit.floor ? level - limit.levelDb : limit.levelDb - level);
            }
        }
    }
    return worst;
}

TEST(MaskCheckTest, StandardValuesThatLeaveTheRippleBandAreFoundBetweenPlotPoints) {
    const HighPassRequest request = Request(Approximation::Chebyshev, 0.01, 9, LadderForm::Pi, 50);
    const DesignOutcome outcome = DesignHighPass(request);
    ASSERT_TRUE(outcome.design.has_value());
    const auto mask = MaskFor(request, *outcome.design, std::nullopt);
    for (const ESeries series : {ESeries::E6, ESeries::E24, ESeries::E96}) {
        SCOPED_TRACE(ESeriesName(series));
        const LadderAnalysisDesign analysis =
            AnalysisOf(*outcome.design, request, std::nullopt, series);
        ASSERT_TRUE(analysis.standard.has_value());
        const MaskVerdict verdict = CheckMask(*analysis.standard, mask);
        const double dense = DenseWorstMargin(*analysis.standard, mask);
        EXPECT_FALSE(verdict.met);
        EXPECT_NEAR(verdict.worstMarginDb, dense, 5e-4);
        EXPECT_GE(verdict.worstHz, 1e6);
    }
}

TEST(MaskCheckTest, FixedOrderShortOfTheStopBandFailsAtItsEdge) {
    const HighPassRequest request = Request(Approximation::Butterworth, 0, 3, LadderForm::Pi, 50);
    const DesignOutcome outcome = DesignHighPass(request);
    ASSERT_TRUE(outcome.design.has_value());
    const StopBandRequirement stop{500e3, 30};
    const auto mask = MaskFor(request, *outcome.design, stop);
    ASSERT_EQ(mask.limits.size(), 2U);
    const MaskVerdict verdict = CheckMask(outcome.design->network, mask);
    EXPECT_FALSE(verdict.met);
    // 10 log10(1 + 2^6) = 18.13 dB at fc / 2, 11.87 dB short of 30.
    EXPECT_NEAR(verdict.worstMarginDb, 10 * std::log10(65.0) - 30, 1e-9);
    EXPECT_EQ(verdict.worstHz, 500e3);
    EXPECT_EQ(MaskVerdictText("Circuito calcolato", verdict, true),
              "Circuito calcolato: requisiti NON rispettati, 11,87 dB oltre il limite a "
              "500,0 kHz");
}

TEST(MaskCheckTest, VerdictTexts) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(MaskVerdictText("Valori E24", {true, 0.123, 2e6}, true),
              "Valori E24: requisiti rispettati, margine minimo 0,12 dB a 2,000 MHz");
    EXPECT_EQ(MaskVerdictText("Valori E24", {true, -1e-12, 1e6}, true),
              "Valori E24: requisiti rispettati, margine minimo 0,00 dB a 1,000 MHz");
    EXPECT_EQ(MaskVerdictText("Valori E24", {false, nan, 0}, true),
              "Valori E24: requisiti non verificabili (livello non calcolabile)");
    EXPECT_EQ(MaskVerdictText("Circuito calcolato", {false, nan, 0}, false),
              "Circuito calcolato: nessun requisito da verificare");
}

TEST(MaskCheckTest, NothingToCheckGivesNoVerdict) {
    const LadderNetwork network{50, 50, {{ElementKind::Inductor, Placement::Shunt, 1e-6}}};
    EXPECT_FALSE(CheckMask(network, YieldMask{}).met);
    const LadderNetwork broken{50, 0, {{ElementKind::Inductor, Placement::Shunt, 1e-6}}};
    const MaskVerdict verdict = CheckMask(broken, YieldMask{{{1e6, 1e7, -3, true}}});
    EXPECT_FALSE(verdict.met);
    EXPECT_TRUE(std::isnan(verdict.worstMarginDb));
}

} // namespace
} // namespace lchp
