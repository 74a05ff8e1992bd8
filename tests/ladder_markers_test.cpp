// The markers of a designed ladder's analysis: how the keys move them, and their read-outs checked
// against the closed form of a Butterworth high-pass.

#include "analysis/ladder_markers.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace lchp {
namespace {

// A third-order Butterworth pi high-pass at 1 MHz between 50 ohm: |S21|^2 = 1 / (1 + (Fo/f)^6).
LadderAnalysisDesign Butterworth3() {
    const double omega = 2 * 3.141592653589793 * 1e6;
    LadderAnalysisDesign design;
    design.network = {50,
                      50,
                      {{ElementKind::Inductor, Placement::Shunt, 50 / omega},
                       {ElementKind::Capacitor, Placement::Series, 1 / (omega * 2 * 50)},
                       {ElementKind::Inductor, Placement::Shunt, 50 / omega}}};
    design.referenceHz = 1e6;
    return design;
}

LadderCurveMask Showing(std::initializer_list<DesignCurve> curves) {
    LadderCurveMask visible{};
    for (const DesignCurve curve : curves) {
        visible[static_cast<std::size_t>(curve)] = true;
    }
    return visible;
}

TEST(LadderMarkersTest, KeysMoveByAShareOfTheViewAndStayInIt) {
    struct Row {
        const char* name;
        std::optional<double> marker;
        double low;
        double high;
        bool logarithmic;
        bool forward;
        bool fast;
        double expected;
    };
    const Row rows[] = {
        {"new on a logarithmic axis: the geometric middle", std::nullopt, 1e5, 1e7, true, true,
         false, 1e6},
        {"new on a linear axis: the middle", std::nullopt, 0, 2e6, false, false, true, 1e6},
        {"logarithmic, a two hundredth of the decades", 1e6, 1e5, 1e7, true, true, false,
         1e6 * std::pow(10, 0.01)},
        {"logarithmic, back and fast", 1e6, 1e5, 1e7, true, false, true, 1e6 * std::pow(10, -0.1)},
        {"linear, a two hundredth of the width", 1e6, 0, 2e6, false, true, false, 1.01e6},
        {"stops at the view's upper edge", 1.99e6, 0, 2e6, false, true, true, 2e6},
        {"stops at the view's lower edge", 1.01e5, 1e5, 1e7, true, false, false, 1e5},
        {"at or below 0 Hz on a logarithmic axis: into the view", -5, 1e5, 1e7, true, true, false,
         1e5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(
            MarkerAfterKey(row.marker, row.low, row.high, row.logarithmic, row.forward, row.fast),
            row.expected, row.expected * 1e-12);
    }
}

TEST(LadderMarkersTest, ReadoutListsTheVisibleCurvesAtTheMarkersOwnFrequency) {
    const LadderAnalysisDesign design = Butterworth3();
    // At 2 MHz: S21 = -10 log10(1 + 1/64) dB, S11 = 10 log10(1/65) dB.
    EXPECT_EQ(LadderMarkerText("M2", design, 2e6, Showing({DesignCurve::S21, DesignCurve::S11})),
              "M2: f = 2,000 MHz \u00B7 S21 \u22120,07 dB \u00B7 S11 \u221218,13 dB");
    EXPECT_EQ(LadderMarkerText("M1", design, 1e6, Showing({DesignCurve::S21})),
              "M1: f = 1,000 MHz \u00B7 S21 \u22123,01 dB");
    // Without a standard twin its curve cannot be computed, and says so.
    EXPECT_EQ(LadderMarkerText("M1", design, 1e6, Showing({DesignCurve::StandardS21})),
              "M1: f = 1,000 MHz \u00B7 S21 E24 non calcolabile");
    // Left of 0 Hz on a linear axis: the typographic minus, and no level.
    EXPECT_EQ(LadderMarkerText("M1", design, -5e5, Showing({DesignCurve::S21})),
              "M1: f = \u2212500,0 kHz \u00B7 S21 non calcolabile");
}

TEST(LadderMarkersTest, DifferenceIsM2MinusM1) {
    const LadderAnalysisDesign design = Butterworth3();
    LadderAnalysisDesign broken = design;
    broken.network.loadR = 0;
    struct Row {
        const char* name;
        const LadderAnalysisDesign& design;
        double first;
        double second;
        const char* text;
    };
    // S21 at 1 MHz -3.0103 dB, at 2 MHz -0.0673 dB, at 250 kHz -36.125 dB.
    const Row rows[] = {
        {"M2 above M1", design, 1e6, 2e6, "\u0394f = 1,000 MHz \u00B7 \u0394dB S21 = 2,94 dB"},
        {"M2 below M1, both negative", design, 1e6, 2.5e5,
         "\u0394f = \u2212750,0 kHz \u00B7 \u0394dB S21 = \u221233,11 dB"},
        {"same frequency", design, 1e6, 1e6, "\u0394f = 0 Hz \u00B7 \u0394dB S21 = 0,00 dB"},
        {"a level that cannot be computed", broken, 1e6, 2e6,
         "\u0394f = 1,000 MHz \u00B7 \u0394dB S21 = non calcolabile"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LadderMarkersDifference(row.design, row.first, row.second), row.text);
    }
}

} // namespace
} // namespace lchp
