#include "analysis/analysis_text.h"
#include "analysis/csv_export.h"
#include "filter/number_text.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream stream(text);
    while (std::getline(stream, part, separator)) {
        parts.push_back(part);
    }
    return parts;
}

CurveMask Only(std::initializer_list<Curve> curves) {
    CurveMask mask{};
    for (const Curve curve : curves) {
        mask[static_cast<std::size_t>(curve)] = true;
    }
    return mask;
}

TEST(CurvesCsvTest, HeaderThenExactValuesOfTheVisibleCurves) {
    const AnalysisDesign design{false, 1, 1e6, 50, 7.96e-6, 1.59e-9};
    const CurveSet curves = ComputeCurves(design, ESeries::E24, {1e5, 1e6, 1.5e7});
    const std::string csv = CurvesCsv(
        curves, Only({Curve::RealLevel, Curve::RealDelay, Curve::StandardLevel}), ESeries::E24);
    const std::vector<std::string> lines = Split(csv, '\n');
    ASSERT_EQ(lines.size(), 4U);
    EXPECT_EQ(lines[0], "frequenza (Hz),livello reale (dB),ritardo di gruppo (s),livello E24 (dB)");
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        const std::vector<std::string> fields = Split(lines[i + 1], ',');
        ASSERT_EQ(fields.size(), 4U);
        EXPECT_EQ(ReadLeadingNumber(fields[0]), curves.f[i]);
        EXPECT_EQ(ReadLeadingNumber(fields[1]), curves.Of(Curve::RealLevel)[i]);
        EXPECT_EQ(ReadLeadingNumber(fields[2]), curves.Of(Curve::RealDelay)[i]);
        EXPECT_EQ(ReadLeadingNumber(fields[3]), curves.Of(Curve::StandardLevel)[i]);
    }
    EXPECT_EQ(csv.back(), '\n');
}

TEST(CurvesCsvTest, WhatCannotBeComputedIsAnEmptyField) {
    CurveSet curves;
    curves.f = {1, 2};
    for (auto& column : curves.values) {
        column = {kNaN, -3.5};
    }
    const std::string csv =
        CurvesCsv(curves, Only({Curve::RealLevel, Curve::ClassicPhase}), ESeries::E12);
    EXPECT_EQ(csv, "frequenza (Hz),livello reale (dB),fase classica (gradi)\n1,,\n2,-3.5,-3.5\n");
    EXPECT_EQ(CurvesCsv(curves, CurveMask{}, ESeries::E12), "frequenza (Hz)\n1\n2\n");
}

TEST(AnalysisTextTest, KeyFiguresAndStandardValues) {
    const AnalysisDesign good{false, 1, 1e6, 50, 50 / (6.28 * 1e6), 1 / (12.56 * 1e6 * 50)};
    const std::vector<std::string> lines = Split(KeyFiguresText(good), '\n');
    ASSERT_EQ(lines.size(), 5U);
    EXPECT_EQ(lines[0].rfind("Frequenza a −3 dB: ", 0), 0U);
    EXPECT_NE(lines[0].find(" kHz"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1].rfind("Ondulazione in banda passante: ", 0), 0U);
    EXPECT_EQ(lines[4].rfind("Classica − reale a Fo: ", 0), 0U);
    EXPECT_EQ(StandardValuesText(good, ESeries::E12),
              "L E12: 8,200 µH (+2,99 %)\nC E12: 1,500 nF (−5,80 %)");

    const AnalysisDesign bad{true, 2, 1e6, 50, 0, -1e-9};
    EXPECT_EQ(KeyFiguresText(bad),
              "Frequenza a −3 dB: non calcolabile\nOndulazione in banda passante: non "
              "calcolabile\nLivello a Fo/2: non calcolabile\nLivello a Fo/10: non "
              "calcolabile\nClassica − reale a Fo: non calcolabile");
    EXPECT_EQ(StandardValuesText(bad, ESeries::E24),
              "L E24: non calcolabile\nC E24: -1,000 nF (+0,00 %)");
}

TEST(AnalysisTextTest, MarkersAndTheirDifferences) {
    const AnalysisDesign design{false, 1, 1e6, 50, 50 / (6.28 * 1e6), 1 / (12.56 * 1e6 * 50)};
    const MarkerReading first = ReadMarker(design, 1e6);
    const MarkerReading second = ReadMarker(design, 3e6);
    EXPECT_EQ(first.levelDb, LadderSampleAt(DesignLadder(design), 1e6).levelDb);
    EXPECT_EQ(MarkersText(std::nullopt, std::nullopt),
              "Marcatori: clic sinistro sul grafico per M1, clic destro per M2");
    const std::string both = MarkersText(first, second);
    EXPECT_EQ(both.rfind("M1: 1,000 MHz, −", 0), 0U) << both;
    EXPECT_NE(both.find(" · M2: 3,000 MHz, −"), std::string::npos) << both;
    EXPECT_NE(both.find(" · Δf = 2,000 MHz · ΔdB = "), std::string::npos) << both;
    EXPECT_EQ(MarkersText(std::nullopt, MarkerReading{2e6, kNaN}),
              "M2: 2,000 MHz, non calcolabile");
    EXPECT_TRUE(std::isnan(ReadMarker(design, -1).levelDb));
}

} // namespace
} // namespace lchp
