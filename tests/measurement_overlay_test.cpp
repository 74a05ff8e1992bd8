// The measurement drawn over the design: levels and differences at the measured frequencies,
// between the measurement's references, and the tracer's nearest point and line.

#include "diagnosis/measurement_overlay.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace lchp {
namespace {

LadderNetwork ThreeElements(double sourceR, double loadR) {
    return {sourceR,
            loadR,
            {{ElementKind::Inductor, Placement::Shunt, 8e-6},
             {ElementKind::Capacitor, Placement::Series, 1.6e-9},
             {ElementKind::Inductor, Placement::Shunt, 8e-6}}};
}

TwoPortData Measured(const LadderNetwork& network, const std::vector<double>& f) {
    TwoPortData data{network.sourceR, network.loadR, {}};
    for (const double hz : f) {
        data.points.push_back({hz, ScatteringAt(network, hz)});
    }
    return data;
}

double Db(std::complex<double> s) {
    return 20 * std::log10(std::abs(s));
}

// The design is taken between the measurement's references, not its own terminations: a
// measurement in a 50/75 ohm system of a ladder designed for 50/50 differs from the design only
// by what the builder changed.
TEST(MeasurementOverlayTest, ComparesAtTheMeasurementsReferences) {
    const LadderNetwork design = ThreeElements(50, 50);
    LadderNetwork built = ThreeElements(50, 75);
    built.elements[1].value *= 0.88;
    const std::vector<double> f = {0, 1e5, 1e6, 1e7};
    const LadderNetwork fitted = built;
    const MeasurementOverlay overlay = OverlayOf(Measured(built, f), design, fitted);
    ASSERT_EQ(overlay.f, (std::vector<double>{1e5, 1e6, 1e7})); // 0 Hz left out
    LadderNetwork designAt75 = design;
    designAt75.loadR = 75;
    for (std::size_t i = 0; i < overlay.f.size(); ++i) {
        SCOPED_TRACE(overlay.f[i]);
        const Scattering measured = ScatteringAt(built, overlay.f[i]);
        const Scattering model = ScatteringAt(designAt75, overlay.f[i]);
        EXPECT_EQ(overlay.measuredS21Db[i], Db(measured.s21));
        EXPECT_EQ(overlay.measuredS11Db[i], Db(measured.s11));
        EXPECT_EQ(overlay.designS21Db[i], Db(model.s21));
        EXPECT_EQ(overlay.designS11Db[i], Db(model.s11));
        EXPECT_NEAR(overlay.s21PhaseDifferenceDeg[i],
                    std::arg(measured.s21 / model.s21) * 180 / std::numbers::pi, 1e-12);
        EXPECT_EQ(overlay.fittedS21Db[i], overlay.measuredS21Db[i]);
    }
    EXPECT_TRUE(OverlayOf(Measured(built, f), design, std::nullopt).fittedS21Db.empty());
}

TEST(MeasurementOverlayTest, TracerFindsTheNearestMeasuredFrequency) {
    MeasurementOverlay overlay;
    overlay.f = {1, 10, 100};
    struct Row {
        const char* name;
        double f;
        bool logarithmic;
        std::size_t index;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"by ratio, 4 is nearer 10", 4, true, 1},
        {"by difference, 4 is nearer 1", 4, false, 0},
        {"below the first", 0.5, true, 0},
        {"above the last", 1e4, false, 2},
        {"on a point", 10, true, 1},
        {"NaN", nan, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NearestMeasured(overlay, row.f, row.logarithmic), row.index);
    }
    EXPECT_EQ(NearestMeasured(MeasurementOverlay{}, 1, true), 0U);
}

TEST(MeasurementOverlayTest, ReadoutGivesTheMeasurementAndItsDifference) {
    MeasurementOverlay overlay;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    overlay.f = {1e6, 2e6};
    overlay.measuredS21Db = {-3.52, nan};
    overlay.measuredS11Db = {-12.3, -20};
    overlay.designS21Db = {-3.11, -1};
    overlay.designS11Db = {-14.4, -20};
    overlay.s21PhaseDifferenceDeg = {-1.25, 0};
    EXPECT_EQ(MeasurementReadout(overlay, 0),
              "misura a 1,000 MHz: S21 \u22123,52 dB (\u0394 \u22120,41 dB) \u00B7 S11 "
              "\u221212,30 dB (\u0394 +2,10 dB) \u00B7 \u0394 fase S21 \u22121,2\u00B0");
    EXPECT_EQ(MeasurementReadout(overlay, 1),
              "misura a 2,000 MHz: S21 non calcolabile (\u0394 non calcolabile) \u00B7 S11 "
              "\u221220,00 dB (\u0394 0,00 dB) \u00B7 \u0394 fase S21 0,0\u00B0");
    EXPECT_EQ(MeasurementReadout(overlay, 2), "");
}

TEST(MeasurementOverlayTest, MarkersDifferenceIsTheMeasuredChangeFromM1ToM2) {
    MeasurementOverlay overlay;
    overlay.f = {1e5, 1e6, 2e6};
    overlay.measuredS21Db = {-40.25, -3.5, std::numeric_limits<double>::quiet_NaN()};
    struct Row {
        const char* name;
        std::size_t first;
        std::size_t second;
        const char* text;
    };
    const Row rows[] = {
        {"rising", 0, 1, "misura: \u0394dB S21 = 36,75 dB"},
        {"falling, the typographic minus", 1, 0, "misura: \u0394dB S21 = \u221236,75 dB"},
        {"same point", 1, 1, "misura: \u0394dB S21 = 0,00 dB"},
        {"a level that cannot be computed", 0, 2, "misura: \u0394dB S21 = non calcolabile"},
        {"M2 past the measurement", 0, 3, ""},
        {"M1 past the measurement", 3, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MeasuredMarkersDifference(overlay, row.first, row.second), row.text);
    }
}

} // namespace
} // namespace lchp
