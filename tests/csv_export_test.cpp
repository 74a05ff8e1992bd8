#include "analysis/analysis_text.h"
#include "analysis/csv_export.h"
#include "filter/number_text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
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

// A field of either style read back as a script or a spreadsheet would: decimal comma and
// upper-case exponent turned back, then strtod.
double ReadField(std::string field) {
    std::replace(field.begin(), field.end(), ',', '.');
    std::size_t used = 0;
    const double value = std::stod(field, &used);
    EXPECT_EQ(used, field.size()) << field;
    return value;
}

TEST(CurvesCsvTest, HeaderThenExactValuesOfTheVisibleCurvesInOneNumberStyle) {
    const AnalysisDesign design{false, 1, 1e6, 50, 7.96e-6, 1.59e-9};
    const CurveSet curves =
        ComputeCurves(design, ESeries::E24, LevelConvention::S21, {1e5, 1e6, 1.5e7, 3.25e7});
    const CurveMask visible =
        Only({Curve::RealLevel, Curve::RealPhase, Curve::RealDelay, Curve::StandardLevel});
    const struct {
        const char* name;
        CsvStyle style;
        char separator;
        const char* start; // the byte order mark, where there is one
        std::regex number;
    } rows[] = {
        {"for scripts", CsvStyle::Scripts, ',', "",
         std::regex(R"(-?[0-9](\.[0-9]+)?e[+-][0-9]{2,3})")},
        {"for Italian Excel", CsvStyle::ItalianExcel, ';', "\xEF\xBB\xBF",
         std::regex(R"(-?[0-9](,[0-9]+)?E[+-][0-9]{2,3})")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string csv = CurvesCsv(curves, visible, row.style);
        ASSERT_EQ(csv.rfind(row.start, 0), 0U);
        csv.erase(0, std::string(row.start).size());
        const std::vector<std::string> lines = Split(csv, '\n');
        ASSERT_EQ(lines.size(), 5U);
        const std::string s(1, row.separator);
        EXPECT_EQ(lines[0], "frequenza (Hz)" + s + "S21 reale (dB)" + s + "fase reale (°)" + s +
                                "ritardo di gruppo (s)" + s + "S21 E24 (dB)");
        for (std::size_t i = 0; i < curves.f.size(); ++i) {
            const std::vector<std::string> fields = Split(lines[i + 1], row.separator);
            ASSERT_EQ(fields.size(), 5U);
            for (const std::string& field : fields) {
                EXPECT_TRUE(std::regex_match(field, row.number)) << field;
            }
            EXPECT_EQ(ReadField(fields[0]), curves.f[i]);
            EXPECT_EQ(ReadField(fields[1]), curves.Of(Curve::RealLevel)[i]);
            EXPECT_EQ(ReadField(fields[2]), curves.Of(Curve::RealPhase)[i]);
            EXPECT_EQ(ReadField(fields[3]), curves.Of(Curve::RealDelay)[i]);
            EXPECT_EQ(ReadField(fields[4]), curves.Of(Curve::StandardLevel)[i]);
        }
        EXPECT_EQ(csv.back(), '\n');
    }
}

TEST(CurvesCsvTest, WhatCannotBeComputedIsAnEmptyField) {
    CurveSet curves;
    curves.f = {1, 2};
    for (auto& column : curves.values) {
        column = {kNaN, -3.5};
    }
    const std::string csv =
        CurvesCsv(curves, Only({Curve::RealLevel, Curve::ClassicPhase}), CsvStyle::Scripts);
    EXPECT_EQ(csv, "frequenza (Hz),S21 reale (dB),fase classica (°)\n1e+00,,\n2e+00,-3.5e+00,"
                   "-3.5e+00\n");
    EXPECT_EQ(CurvesCsv(curves, CurveMask{}, CsvStyle::ItalianExcel),
              "\xEF\xBB\xBF"
              "frequenza (Hz)\n1E+00\n2E+00\n");
}

// The number of a key figure's line ("Livello S21 a Fo/2: −9,70 dB" -> -9.70).
double LineNumber(std::string line) {
    line = line.substr(line.rfind(": ") + 2);
    const std::string minus = "−";
    if (line.rfind(minus, 0) == 0) {
        line.replace(0, minus.size(), "-");
    }
    return ReadField(line.substr(0, line.find(' ')));
}

TEST(AnalysisTextTest, KeyFiguresAndStandardValues) {
    const AnalysisDesign good{false, 1, 1e6, 50, 50 / (6.28 * 1e6), 1 / (12.56 * 1e6 * 50)};
    const std::vector<std::string> s21 = Split(KeyFiguresText(good, LevelConvention::S21), '\n');
    const std::vector<std::string> vuVg =
        Split(KeyFiguresText(good, LevelConvention::LoadOverSource), '\n');
    ASSERT_EQ(s21.size(), 6U);
    ASSERT_EQ(vuVg.size(), 6U);
    EXPECT_EQ(s21[0], "Livelli: S21 (0 dB in banda passante)");
    EXPECT_EQ(vuVg[0], "Livelli: Vu / Vg (−6,02 dB in banda)");
    EXPECT_EQ(s21[1].rfind("Frequenza a −3 dB: ", 0), 0U);
    EXPECT_EQ(vuVg[1].rfind("Frequenza a −3 dB (−9,03 dB Vu/Vg): ", 0), 0U);
    EXPECT_NE(s21[1].find(" kHz"), std::string::npos) << s21[1];
    EXPECT_EQ(s21[1].substr(s21[1].rfind(": ")), vuVg[1].substr(vuVg[1].rfind(": ")));
    EXPECT_EQ(s21[2].rfind("Ondulazione in banda passante: ", 0), 0U);
    EXPECT_EQ(s21[3].rfind("Livello S21 a Fo/2: ", 0), 0U);
    EXPECT_EQ(vuVg[4].rfind("Livello Vu/Vg a Fo/10: ", 0), 0U);
    for (const std::size_t line : {3U, 4U}) {
        EXPECT_NEAR(LineNumber(s21[line]) - LineNumber(vuVg[line]), 6.02, 0.0101) << s21[line];
    }
    EXPECT_EQ(s21[5].rfind("Classica − reale a Fo: ", 0), 0U);
    EXPECT_EQ(s21[5], vuVg[5]) << "a difference of two levels has no convention";
    EXPECT_EQ(StandardValuesText(good, ESeries::E12),
              "L E12: 8,200 µH (+2,99 %)\nC E12: 1,500 nF (−5,80 %)");

    const AnalysisDesign bad{true, 2, 1e6, 50, 0, -1e-9};
    EXPECT_EQ(KeyFiguresText(bad, LevelConvention::S21),
              "Livelli: S21 (0 dB in banda passante)\nFrequenza a −3 dB: non calcolabile\n"
              "Ondulazione in banda passante: non calcolabile\nLivello S21 a Fo/2: non "
              "calcolabile\nLivello S21 a Fo/10: non calcolabile\nClassica − reale a Fo: non "
              "calcolabile");
    EXPECT_EQ(StandardValuesText(bad, ESeries::E24),
              "L E24: non calcolabile\nC E24: −1,000 nF (+0,00 %)");
}

TEST(AnalysisTextTest, MarkersAndTheirDifferences) {
    const AnalysisDesign design{false, 1, 1e6, 50, 50 / (6.28 * 1e6), 1 / (12.56 * 1e6 * 50)};
    const MarkerReading first = ReadMarker(design, 1e6, LevelConvention::LoadOverSource);
    const MarkerReading second = ReadMarker(design, 3e6, LevelConvention::LoadOverSource);
    EXPECT_EQ(first.levelDb, LadderSampleAt(DesignLadder(design), 1e6).levelDb);
    EXPECT_EQ(ReadMarker(design, 1e6, LevelConvention::S21).levelDb,
              first.levelDb + kS21OverLoadDb);
    EXPECT_EQ(MarkersText(std::nullopt, std::nullopt, LevelConvention::S21),
              "Marcatori: clic sinistro sul grafico per M1, clic destro per M2");
    const std::string both = MarkersText(first, second, LevelConvention::LoadOverSource);
    EXPECT_EQ(both.rfind("M1: 1,000 MHz, Vu/Vg −", 0), 0U) << both;
    EXPECT_NE(both.find(" · M2: 3,000 MHz, Vu/Vg −"), std::string::npos) << both;
    EXPECT_NE(both.find(" · Δf = 2,000 MHz · ΔdB = "), std::string::npos) << both;
    EXPECT_EQ(MarkersText(std::nullopt, MarkerReading{2e6, kNaN}, LevelConvention::S21),
              "M2: 2,000 MHz, S21 non calcolabile");
    const std::string backwards =
        MarkersText(MarkerReading{3e6, -1}, MarkerReading{1e6, -2}, LevelConvention::S21);
    EXPECT_NE(backwards.find("Δf = −2,000 MHz · ΔdB = −1,00 dB"), std::string::npos) << backwards;
    EXPECT_TRUE(std::isnan(ReadMarker(design, -1, LevelConvention::S21).levelDb));
}

} // namespace
} // namespace lchp
