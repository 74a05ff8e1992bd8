#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "filter/cell_response.h"
#include "filter/design.h"
#include "filter/level_phase.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace lchp {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What an amplitude click stores for these inputs, with the type and cells selected.
AnalysisDesign ClickedDesign(double Fo, double R, const char* type, const char* cells) {
    FilterState state;
    state.Fo = Fo;
    state.R = R;
    state.Rt = TypeResistance(R, type);
    const Design values = DesignValues(Fo, state.Rt);
    state.L = values.L;
    state.C = values.C;
    return AnalysisDesignOf(state, type, cells);
}

// 1 Hz to 100 MHz, not on any round number.
std::vector<double> Frequencies() {
    std::vector<double> f;
    for (int i = 0; i < 59; ++i) {
        f.push_back(std::pow(1.37, i));
    }
    return f;
}

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

TEST(AnalysisCurvesTest, ClassicCurvesAreTheClassicChartsNumbersBitForBit) {
    struct Row {
        const char* name;
        AnalysisDesign design;
        std::int16_t cells;
    };
    const Row rows[] = {
        {"Butterworth, one cell", ClickedDesign(1e6, 50, "Butterworth", "Singola-cellula"), 1},
        {"Chebyschev, two cells", ClickedDesign(455e3, 600, "Chebyschev", "Doppia-cellula"), 2},
        {"worked design", ClickedDesign(1000, 8, "Butterworth", "x"), 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CurveSet curves = ComputeCurves(row.design, ESeries::E12, Frequencies());
        for (std::size_t i = 0; i < curves.f.size(); ++i) {
            const double f = curves.f[i];
            const Complex H = CellResponse(f, row.design.R, row.design.L, row.design.C);
            ASSERT_EQ(Bits(curves.Of(Curve::ClassicLevel)[i]), Bits(AmplitudeDb(H, row.cells)))
                << "f = " << f;
            ASSERT_EQ(Bits(curves.Of(Curve::ClassicPhase)[i]), Bits(PhaseDeg(H))) << "f = " << f;
        }
    }
}

TEST(AnalysisCurvesTest, RealCurvesAreTheLadderModel) {
    const AnalysisDesign design = ClickedDesign(1e6, 50, "Chebyschev", "Doppia-cellula");
    const Ladder standard = *StandardLadder(design, ESeries::E24);
    const CurveSet curves = ComputeCurves(design, ESeries::E24, Frequencies());
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        const LadderSample real = LadderSampleAt(DesignLadder(design), curves.f[i]);
        ASSERT_EQ(curves.Of(Curve::RealLevel)[i], real.levelDb);
        ASSERT_EQ(curves.Of(Curve::RealPhase)[i], real.phaseDeg);
        ASSERT_EQ(curves.Of(Curve::RealDelay)[i], real.groupDelay);
        ASSERT_EQ(curves.Of(Curve::StandardLevel)[i],
                  LadderSampleAt(standard, curves.f[i]).levelDb);
    }
    EXPECT_EQ(DesignLadder(design).cells, 2);
    EXPECT_EQ(standard.R, 50);
    EXPECT_EQ(standard.L, 3.9e-6); // 3.979 µH
    EXPECT_EQ(standard.C, 3.3e-9); // 3.185 nF, nearer 3.3 than 3.0 by ratio
}

TEST(AnalysisCurvesTest, WhatCannotBeComputedIsNaNAndNeverInfinite) {
    struct Row {
        const char* name;
        double L;
        double C;
        bool standardExists;
    };
    const Row rows[] = {
        {"L of 0", 0, 1e-9, false},
        {"C of 0", 1e-6, 0, false},
        {"negative values", -1e-6, -1e-9, true},
        {"infinite L", kInf, 1e-9, false},
        {"NaN C", 1e-6, kNaN, false},
        {"subnormal C", 1e-6, 4e-320, false},
        {"huge values", 1e250, 1e250, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AnalysisDesign design{false, 2, 1e6, 50, row.L, row.C};
        const CurveSet curves = ComputeCurves(design, ESeries::E12, {-5, 0, 1, 1e6, 1e300});
        for (const auto& column : curves.values) {
            ASSERT_EQ(column.size(), curves.f.size());
            for (const double value : column) {
                EXPECT_FALSE(std::isinf(value));
            }
        }
        for (const Curve curve : {Curve::RealLevel, Curve::ClassicLevel, Curve::StandardLevel}) {
            EXPECT_TRUE(std::isnan(curves.Of(curve)[0])) << "no level below 0 Hz";
            EXPECT_TRUE(std::isnan(curves.Of(curve)[1])) << "no level at 0 Hz";
        }
        EXPECT_EQ(StandardLadder(design, ESeries::E12).has_value(), row.standardExists);
    }
}

TEST(AnalysisCurvesTest, NearestIndexByRatioOnALogAxis) {
    CurveSet curves;
    curves.f = {10, 100, 1000};
    struct Row {
        const char* name;
        double f;
        bool logarithmic;
        std::size_t index;
    };
    const Row rows[] = {
        {"below the first", 1, true, 0},
        {"above the last", 1e6, true, 2},
        {"40 is nearer 10 by difference", 40, false, 0},
        {"40 is nearer 100 by ratio", 40, true, 1},
        {"exactly on a point", 100, true, 1},
        {"NaN has none", kNaN, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NearestIndex(curves, row.f, row.logarithmic), row.index);
    }
    EXPECT_EQ(NearestIndex(CurveSet{}, 5, true), 0U);
}

TEST(AnalysisCurvesTest, PointReadoutNamesTheVisibleCurvesOnly) {
    const AnalysisDesign design = ClickedDesign(1e6, 50, "Butterworth", "Singola-cellula");
    const CurveSet curves = ComputeCurves(design, ESeries::E12, {1e6});
    CurveMask visible{};
    visible[static_cast<std::size_t>(Curve::RealLevel)] = true;
    visible[static_cast<std::size_t>(Curve::RealDelay)] = true;
    visible[static_cast<std::size_t>(Curve::StandardLevel)] = true;
    const std::string text = PointReadout(curves, 0, visible, ESeries::E12);
    EXPECT_EQ(text.rfind("f = 1,000 MHz · livello reale −", 0), 0U) << text;
    EXPECT_NE(text.find(" dB · ritardo di gruppo "), std::string::npos) << text;
    EXPECT_NE(text.find("ns · livello E12 −"), std::string::npos) << text;
    EXPECT_EQ(text.find("fase"), std::string::npos) << text;
    EXPECT_EQ(text.find("classico"), std::string::npos) << text;
    EXPECT_EQ(PointReadout(curves, 1, visible, ESeries::E12), "");

    const CurveSet bad = ComputeCurves({false, 1, 1e6, 50, 0, 0}, ESeries::E24, {1e6});
    EXPECT_EQ(PointReadout(bad, 0, visible, ESeries::E24),
              "f = 1,000 MHz · livello reale non calcolabile · ritardo di gruppo non "
              "calcolabile · livello E24 non calcolabile");
}

TEST(AnalysisCurvesTest, CurvesSpanRoundsOutwardAndKeepsAWidth) {
    CurveSet curves;
    curves.f = {1, 2, 3};
    curves.values[static_cast<std::size_t>(Curve::RealLevel)] = {-66.2, kNaN, -6.02};
    curves.values[static_cast<std::size_t>(Curve::ClassicLevel)] = {-40, -40, -6.1};
    curves.values[static_cast<std::size_t>(Curve::RealDelay)] = {1e-7, 1e-7, 1e-7};
    curves.values[static_cast<std::size_t>(Curve::RealPhase)] = {kNaN, kNaN, kNaN};
    struct Row {
        const char* name;
        std::initializer_list<Curve> which;
        double step;
        double floor;
        double low;
        double high;
    };
    const Row rows[] = {
        {"levels to tens", {Curve::RealLevel, Curve::ClassicLevel}, 10, -200, -70, 0},
        {"cut at the floor", {Curve::RealLevel}, 10, -50, -50, 0},
        {"one value widens by its size", {Curve::RealDelay}, 0, 0, 1e-7, 2e-7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto span = CurvesSpan(curves, row.which, row.step, row.floor);
        ASSERT_TRUE(span.has_value());
        EXPECT_DOUBLE_EQ(span->low, row.low);
        EXPECT_DOUBLE_EQ(span->high, row.high);
    }
    EXPECT_FALSE(CurvesSpan(curves, {Curve::RealPhase}, 45, -1e9).has_value());
}

TEST(AnalysisDesignTest, ClickTextsSelectAsTheClickReadsThem) {
    const AnalysisDesign chebyschev = ClickedDesign(1e6, 50, "Chebyschev", "Doppia-cellula");
    EXPECT_TRUE(chebyschev.chebyschev);
    EXPECT_EQ(chebyschev.cells, 2);
    EXPECT_EQ(chebyschev.R, 50) << "the circuit keeps the full resistance; Rt shaped L and C";
    const AnalysisDesign other = ClickedDesign(1e6, 50, "chebyschev", "Doppia cellula");
    EXPECT_FALSE(other.chebyschev);
    EXPECT_EQ(other.cells, 1);
    EXPECT_EQ(DesignTitle(chebyschev),
              "Chebyschev, 2 cellule\nFo = 1,000 MHz · R = 50,00 Ω · L = 3,981 µH · "
              "C = 3,185 nF");
}

TEST(AnalysisDesignTest, InitialRangeAndSimulatorSweep) {
    struct Row {
        const char* name;
        double Fo;
        double low;
        double high;
    };
    const Row rows[] = {
        {"a decade either side", 1e6, 1e5, 1e7},
        {"zero", 0, 1, 1e6},
        {"negative", -1e6, 1, 1e6},
        {"infinite", kInf, 1, 1e6},
        {"NaN", kNaN, 1, 1e6},
        {"too small for the axis", 1e-300, 1, 1e6},
        {"too large for the axis", 1e300, 1, 1e6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FrequencyRange range = InitialRange(row.Fo);
        EXPECT_EQ(range.low, row.low);
        EXPECT_EQ(range.high, row.high);
    }
    const AcAnalysis log = ViewAnalysis({1e5, 1e7}, true);
    EXPECT_TRUE(log.logarithmic);
    EXPECT_EQ(log.points, 100);
    const AcAnalysis fromZero = ViewAnalysis({-2e6, 1e7}, false);
    EXPECT_FALSE(fromZero.logarithmic);
    EXPECT_EQ(fromZero.fStart, 1e4);
    EXPECT_EQ(fromZero.fStop, 1e7);
    EXPECT_EQ(SpiceTitle(ClickedDesign(1e6, 50, "Chebyschev", "Doppia-cellula"), true),
              "Passa-alto LC Chebyschev, 2 cellule, valori standard");
}

} // namespace
} // namespace lchp
