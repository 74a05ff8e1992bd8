#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "analysis/netlist_export.h"
#include "analysis/view_limits.h"
#include "filter/cell_response.h"
#include "filter/design.h"
#include "filter/level_phase.h"

#include <algorithm>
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
        const CurveSet vuVg =
            ComputeCurves(row.design, ESeries::E12, LevelConvention::LoadOverSource, Frequencies());
        const CurveSet s21 =
            ComputeCurves(row.design, ESeries::E12, LevelConvention::S21, Frequencies());
        for (std::size_t i = 0; i < vuVg.f.size(); ++i) {
            const double f = vuVg.f[i];
            const Complex H = CellResponse(f, row.design.R, row.design.L, row.design.C);
            const double level = AmplitudeDb(H, row.cells);
            ASSERT_EQ(Bits(vuVg.Of(Curve::ClassicLevel)[i]), Bits(level)) << "f = " << f;
            ASSERT_EQ(Bits(s21.Of(Curve::ClassicLevel)[i]), Bits(level + kS21OverLoadDb))
                << "f = " << f;
            for (const CurveSet* curves : {&vuVg, &s21}) {
                ASSERT_EQ(Bits(curves->Of(Curve::ClassicPhase)[i]), Bits(PhaseDeg(H)))
                    << "f = " << f;
            }
        }
    }
}

TEST(AnalysisCurvesTest, S21PutsTheMatchedPassBandAtZeroDecibels) {
    // Far above the cut-off the ladder passes everything: V_load / V_source tends to 1/2, S21 to
    // 1. Every level curve moves by the same 20 log10 2.
    for (const char* type : {"Butterworth", "Chebyschev"}) {
        SCOPED_TRACE(type);
        const AnalysisDesign design = ClickedDesign(1e6, 50, type, "Doppia-cellula");
        const std::vector<double> f{1e6, 1e13};
        const CurveSet vuVg =
            ComputeCurves(design, ESeries::E12, LevelConvention::LoadOverSource, f);
        const CurveSet s21 = ComputeCurves(design, ESeries::E12, LevelConvention::S21, f);
        EXPECT_NEAR(s21.Of(Curve::RealLevel)[1], 0, 1e-9);
        EXPECT_NEAR(vuVg.Of(Curve::RealLevel)[1], 20 * std::log10(0.5), 1e-9);
        for (const Curve curve : {Curve::RealLevel, Curve::ClassicLevel, Curve::StandardLevel}) {
            EXPECT_EQ(s21.Of(curve)[0], vuVg.Of(curve)[0] + kS21OverLoadDb);
        }
        EXPECT_EQ(s21.Of(Curve::RealPhase), vuVg.Of(Curve::RealPhase));
        EXPECT_EQ(s21.Of(Curve::RealDelay), vuVg.Of(Curve::RealDelay));
    }
    // The constant is 20 log10 2 to the last bit: 10^(x/20) squared gives 4 within rounding.
    EXPECT_NEAR(std::pow(10.0, kS21OverLoadDb / 10), 4.0, 4 * 4e-16);
}

TEST(AnalysisCurvesTest, RealCurvesAreTheLadderModel) {
    const AnalysisDesign design = ClickedDesign(1e6, 50, "Chebyschev", "Doppia-cellula");
    const Ladder standard = *StandardLadder(design, ESeries::E24);
    const CurveSet curves =
        ComputeCurves(design, ESeries::E24, LevelConvention::LoadOverSource, Frequencies());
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
        const CurveSet curves =
            ComputeCurves(design, ESeries::E12, LevelConvention::S21, {-5, 0, 1, 1e6, 1e300});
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

TEST(AnalysisCurvesTest, NoPhaseOrDelayWhereTheLevelCannotBeComputed) {
    // Near the top of the doubles the level overflows, while the phase's formula still yields
    // -90 degrees there: a phase of nothing.
    const AnalysisDesign design{false, 1, 1e300, 50, 8e-306, 1.6e-308};
    const CurveSet curves =
        ComputeCurves(design, ESeries::E12, LevelConvention::S21, {1, 1e3, 1e6, 1e299, 1e300});
    int noLevel = 0;
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        SCOPED_TRACE(curves.f[i]);
        if (std::isnan(curves.Of(Curve::RealLevel)[i])) {
            ++noLevel;
            EXPECT_TRUE(std::isnan(curves.Of(Curve::RealPhase)[i]));
            EXPECT_TRUE(std::isnan(curves.Of(Curve::RealDelay)[i]));
        }
    }
    EXPECT_GT(noLevel, 0);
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
    const CurveSet curves =
        ComputeCurves(design, ESeries::E12, LevelConvention::LoadOverSource, {1e6});
    CurveMask visible{};
    visible[static_cast<std::size_t>(Curve::RealLevel)] = true;
    visible[static_cast<std::size_t>(Curve::RealDelay)] = true;
    visible[static_cast<std::size_t>(Curve::StandardLevel)] = true;
    const std::string text = PointReadout(curves, 0, visible);
    EXPECT_EQ(text.rfind("f = 1,000 MHz · Vu/Vg reale −", 0), 0U) << text;
    EXPECT_NE(text.find(" dB · ritardo di gruppo "), std::string::npos) << text;
    EXPECT_NE(text.find("ns · Vu/Vg E12 −"), std::string::npos) << text;
    EXPECT_EQ(text.find("fase"), std::string::npos) << text;
    EXPECT_EQ(text.find("classico"), std::string::npos) << text;
    EXPECT_EQ(PointReadout(curves, 1, visible), "");

    const CurveSet bad =
        ComputeCurves({false, 1, 1e6, 50, 0, 0}, ESeries::E24, LevelConvention::S21, {1e6});
    EXPECT_EQ(PointReadout(bad, 0, visible),
              "f = 1,000 MHz · S21 reale non calcolabile · ritardo di gruppo non "
              "calcolabile · S21 E24 non calcolabile");
}

TEST(AnalysisCurvesTest, NamesSayTheConventionTheFloorAndTheCell) {
    struct Row {
        const char* name;
        LevelConvention convention;
        int cells;
        Curve curve;
        const char* legend;
        const char* shortName;
    };
    const Row rows[] = {
        {"real level, S21", LevelConvention::S21, 1, Curve::RealLevel,
         "Livello S21, circuito reale", "S21 reale"},
        {"classic level, S21: the floor moves with the curve", LevelConvention::S21, 1,
         Curve::ClassicLevel, "Livello S21, formula classica (limitato a −33,98 dB)",
         "S21 classico"},
        {"classic level, Vu/Vg", LevelConvention::LoadOverSource, 2, Curve::ClassicLevel,
         "Livello Vu/Vg, formula classica (limitato a −40 dB)", "Vu/Vg classico"},
        {"classic phase, one cell", LevelConvention::S21, 1, Curve::ClassicPhase,
         "Fase, formula classica", "fase classica"},
        {"classic phase of a two-cell design", LevelConvention::S21, 2, Curve::ClassicPhase,
         "Fase, formula classica (una cellula)", "fase classica di una cellula"},
        {"standard values", LevelConvention::LoadOverSource, 1, Curve::StandardLevel,
         "Livello Vu/Vg, valori standard E24", "Vu/Vg E24"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const AnalysisDesign design{false, row.cells, 1e6, 50, 8e-6, 1.6e-9};
        const CurveSet curves = ComputeCurves(design, ESeries::E24, row.convention, {});
        EXPECT_EQ(CurveName(row.curve, curves), row.legend);
        EXPECT_EQ(CurveShortName(row.curve, curves), row.shortName);
    }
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
        std::vector<Curve> which;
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

TEST(ViewLimitsTest, ViewsStayWhereTheyShowSomething) {
    const FrequencyRange logBounds = FrequencyBounds(1e6, true);
    const FrequencyRange linearBounds = FrequencyBounds(1e6, false);
    EXPECT_EQ(logBounds.low, 1e2);
    EXPECT_EQ(logBounds.high, 1e10);
    EXPECT_EQ(linearBounds.low, 0);
    EXPECT_EQ(linearBounds.high, 1e10);
    struct Row {
        const char* name;
        FrequencyRange view;
        bool logarithmic;
        double low;
        double high;
    };
    const Row rows[] = {
        {"inside", {1.2345e5, 6.789e6}, true, 1.2345e5, 6.789e6},
        {"wider than the bounds", {1, 1e12}, true, 1e2, 1e10},
        {"below, moved up keeping its ratio", {1, 1e3}, true, 1e2, 1e5},
        {"above, moved down keeping its ratio", {1e9, 1e11}, true, 1e8, 1e10},
        {"non-positive end on a log axis", {-1e6, 1e6}, true, 1e2, 1e10},
        {"NaN end", {std::nan(""), 1e6}, true, 1e2, 1e10},
        {"linear, below 0", {-2e6, -1e6}, false, 0, 1e6},
        {"linear, inside", {-0.0 + 3e5, 7e5}, false, 3e5, 7e5},
        {"linear, too narrow: widened about its middle",
         {1e6, 1e6 + 1},
         false,
         1e6 + 0.5 - 50,
         1e6 + 0.5 + 50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FrequencyRange view = ClampFrequencyView(
            row.view, row.logarithmic ? logBounds : linearBounds, row.logarithmic);
        EXPECT_NEAR(view.low, row.low, 1e-12 * row.high);
        EXPECT_NEAR(view.high, row.high, 1e-12 * row.high);
    }
    // A view that needs no change keeps its bits, not those of a way through log and exp.
    const FrequencyRange kept = ClampFrequencyView({1.2345e5, 6.789e6}, logBounds, true);
    EXPECT_EQ(kept.low, 1.2345e5);
    EXPECT_EQ(kept.high, 6.789e6);
    // Too narrow on a log axis: widened to a ratio of 1.0001 about the geometric middle.
    const FrequencyRange narrow = ClampFrequencyView({1e6, 1e6 * (1 + 1e-9)}, logBounds, true);
    EXPECT_NEAR(narrow.high / narrow.low, 1.0001, 1e-12);
    EXPECT_NEAR(std::sqrt(narrow.low * narrow.high), 1e6, 1e-3);

    struct LevelRow {
        const char* name;
        AxisSpan view;
        double low;
        double high;
    };
    const LevelRow levels[] = {
        {"inside", {-80, 0}, -80, 0},
        {"too deep", {-900, -700}, -500, -300},
        {"too wide", {-1e6, 1e6}, -500, 100},
        {"too narrow", {-3, -3 + 1e-9}, -3.005, -2.995},
        {"infinite", {-INFINITY, 0}, -500, 100},
    };
    for (const LevelRow& row : levels) {
        SCOPED_TRACE(row.name);
        const AxisSpan view = ClampLevelView(row.view);
        EXPECT_NEAR(view.low, row.low, 1e-9);
        EXPECT_NEAR(view.high, row.high, 1e-9);
    }
}

TEST(NetlistExportTest, AFailureNamesItsCauseAndTheNetlistSaysItsLevel) {
    const AnalysisDesign design = ClickedDesign(1e6, 50, "Butterworth", "Singola-cellula");
    struct Row {
        const char* name;
        AnalysisDesign design;
        std::optional<ESeries> series;
        FrequencyRange view;
        const char* cause; // empty when the netlist is written
    };
    const Row rows[] = {
        {"computed values", design, std::nullopt, {1e5, 1e7}, ""},
        {"standard values", design, ESeries::E24, {1e5, 1e7}, ""},
        {"a view below 0 Hz", design, std::nullopt, {-2e6, -1e6}, "la vista non contiene"},
        {"a view ending at 0 Hz", design, ESeries::E12, {-2e6, 0}, "la vista non contiene"},
        {"no standard value",
         {false, 1, 1e6, 50, 0, 1e-9},
         ESeries::E12,
         {1e5, 1e7},
         "L o C non ha un valore standard E12"},
        {"a bad design",
         {false, 1, 1e6, 50, -1e-6, 1e-9},
         std::nullopt,
         {1e5, 1e7},
         "R, L e C devono essere positivi e finiti"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const NetlistExport exported =
            DesignNetlist(row.design, row.series, row.view, false, LevelConvention::S21);
        if (*row.cause == '\0') {
            ASSERT_TRUE(exported.text.has_value());
            EXPECT_TRUE(exported.failure.empty());
            const std::string& text = *exported.text;
            EXPECT_EQ(text.rfind("Passa-alto LC Butterworth, 1 cellula, valori ", 0), 0U);
            EXPECT_NE(text.find("\n* vdb(out) = 20 log10 |V(out) / V(in)|, V(in) = 1 V (Vu/Vg); "
                                "S21 = vdb(out) + 6.0206 dB (20 log10 2)\n"
                                "* livello mostrato nella finestra: S21\n"),
                      std::string::npos)
                << text;
            EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 128; }));
        } else {
            EXPECT_FALSE(exported.text.has_value());
            EXPECT_EQ(
                exported.failure.rfind(std::string("Netlist non calcolabile: ") + row.cause, 0), 0U)
                << exported.failure;
        }
    }
}

} // namespace
} // namespace lchp
