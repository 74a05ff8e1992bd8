// The curves the analysis draws for a designed ladder, their read-out and their CSV file.

#include "analysis/ladder_analysis.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace lchp {
namespace {

// A third-order Butterworth pi high-pass at 1 MHz between 50 ohm: L = R / (omega g), C =
// 1 / (omega g R) with g = 1, 2, 1.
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

TEST(LadderCurvesTest, LevelsFollowTheClosedFormAndKeepEnergy) {
    LadderAnalysisDesign design = Butterworth3();
    const LadderCurveSet curves = ComputeLadderCurves(design, {1e5, 5e5, 1e6, 2e6, 1e7});
    ASSERT_EQ(curves.f.size(), 5U);
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        SCOPED_TRACE(curves.f[i]);
        const double x = 1e6 / curves.f[i];
        const double s21 = curves.Of(DesignCurve::S21)[i];
        EXPECT_NEAR(s21, -10 * std::log10(1 + std::pow(x, 6)), 1e-9);
        const double power21 = std::pow(10, s21 / 10);
        const double power11 = std::pow(10, curves.Of(DesignCurve::S11)[i] / 10);
        EXPECT_NEAR(power21 + power11, 1, 1e-12);
        EXPECT_GT(curves.Of(DesignCurve::GroupDelay)[i], 0);
        EXPECT_TRUE(std::isnan(curves.Of(DesignCurve::StandardS21)[i]));
    }
    // A high-pass leads: 90 degrees per element towards f = 0, none as f grows.
    EXPECT_GT(curves.Of(DesignCurve::Phase)[0], 200);
    EXPECT_LT(curves.Of(DesignCurve::Phase)[4], 30);

    design.standard = design.network;
    design.standard->elements[1].value *= 1.1;
    const LadderCurveSet withStandard = ComputeLadderCurves(design, {1e6});
    EXPECT_TRUE(std::isfinite(withStandard.Of(DesignCurve::StandardS21)[0]));
    EXPECT_NE(withStandard.Of(DesignCurve::StandardS21)[0], withStandard.Of(DesignCurve::S21)[0]);
}

TEST(LadderCurvesTest, ReadoutOfTheVisibleCurves) {
    LadderAnalysisDesign design = Butterworth3();
    design.standardSeries = ESeries::E12;
    design.standard = design.network;
    const LadderCurveSet curves = ComputeLadderCurves(design, {1e6});
    LadderCurveMask visible{};
    visible[static_cast<std::size_t>(DesignCurve::S21)] = true;
    visible[static_cast<std::size_t>(DesignCurve::StandardS21)] = true;
    EXPECT_EQ(LadderPointReadout(curves, 0, visible),
              "f = 1,000 MHz \u00B7 S21 \u22123,01 dB \u00B7 S21 E12 \u22123,01 dB");
    EXPECT_EQ(LadderPointReadout(curves, 1, visible), "");
    // Each kind in a series of its own: both named.
    LadderAnalysisDesign mixed = design;
    mixed.inductorSeries = ESeries::E6;
    EXPECT_EQ(LadderPointReadout(ComputeLadderCurves(mixed, {1e6}), 0, visible),
              "f = 1,000 MHz \u00B7 S21 \u22123,01 dB \u00B7 S21 L E6/C E12 \u22123,01 dB");
    LadderAnalysisDesign broken = design;
    broken.network.loadR = 0;
    broken.standard.reset();
    EXPECT_EQ(LadderPointReadout(ComputeLadderCurves(broken, {1e6}), 0, visible),
              "f = 1,000 MHz \u00B7 S21 non calcolabile \u00B7 S21 E12 non calcolabile");
}

TEST(LadderCurvesTest, CsvInBothStylesNeverHoldsNaN) {
    LadderCurveSet curves;
    curves.f = {1e5, 1.5e6};
    curves.standardSeries = ESeries::E96;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    curves.values = {std::vector<double>{-60.25, -0.5}, std::vector<double>{-0.01, nan},
                     std::vector<double>{270, 12.5}, std::vector<double>{1e-7, 2.5e-9},
                     std::vector<double>{-61, std::numeric_limits<double>::infinity()}};
    const ExportText point = LadderCurvesCsv(curves, true, CsvStyle::Scripts);
    ASSERT_TRUE(point.content.has_value());
    EXPECT_EQ(*point.content, "frequenza (Hz),S21 (dB),S11 (dB),fase S21 (\u00B0),ritardo di "
                              "gruppo (s),S21 E96 (dB)\n"
                              "1e+05,-6.025e+01,-1e-02,2.7e+02,1e-07,-6.1e+01\n"
                              "1.5e+06,-5e-01,,1.25e+01,2.5e-09,\n");
    const ExportText comma = LadderCurvesCsv(curves, false, CsvStyle::ItalianExcel);
    ASSERT_TRUE(comma.content.has_value());
    EXPECT_EQ(*comma.content, "\xEF\xBB\xBF"
                              "frequenza (Hz);S21 (dB);S11 (dB);fase S21 (\u00B0);ritardo di "
                              "gruppo (s)\n"
                              "1E+05;-6,025E+01;-1E-02;2,7E+02;1E-07\n"
                              "1,5E+06;-5E-01;;1,25E+01;2,5E-09\n");
    // Each kind in a series of its own: both in the column's name, which keeps to one column.
    curves.inductorSeries = ESeries::E12;
    const ExportText mixed = LadderCurvesCsv(curves, true, CsvStyle::Scripts);
    ASSERT_TRUE(mixed.content.has_value());
    EXPECT_TRUE(mixed.content->starts_with("frequenza (Hz),S21 (dB),S11 (dB),fase S21 (\u00B0),"
                                           "ritardo di gruppo (s),S21 L E12/C E96 (dB)\n"));
    const ExportText none = LadderCurvesCsv(LadderCurveSet{}, true, CsvStyle::Scripts);
    EXPECT_FALSE(none.content.has_value());
    EXPECT_FALSE(none.reason.empty());
}

TEST(LadderCurvesTest, ExportFrequenciesSpanTwoDecadesAroundTheCutoff) {
    const std::vector<double> f = ExportFrequencies(455e3);
    ASSERT_EQ(f.size(), 201U);
    EXPECT_EQ(f.front(), 45.5e3);
    EXPECT_EQ(f.back(), 4.55e6);
    EXPECT_NEAR(f[100], 455e3, 455e3 * 1e-12);
    for (std::size_t i = 1; i < f.size(); ++i) {
        EXPECT_NEAR(f[i] / f[i - 1], std::pow(10.0, 0.01), 1e-12);
    }
    EXPECT_TRUE(ExportFrequencies(0).empty());
    EXPECT_TRUE(ExportFrequencies(-1).empty());
    EXPECT_TRUE(ExportFrequencies(std::numeric_limits<double>::infinity()).empty());
    EXPECT_TRUE(ExportFrequencies(1e308).empty());
}

} // namespace
} // namespace lchp
