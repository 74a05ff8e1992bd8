#include "touchstone/touchstone_writer.h"

#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Distinct parameters, so a swapped column shows.
Scattering Distinct(double scale) {
    return {{0.5 * scale, -0.25}, {0.125, 0.75 * scale}, {-0.375, 0.0625}, {1.5, -2 * scale}};
}

std::string Content(const ExportText& exported) {
    EXPECT_TRUE(exported.content) << exported.reason;
    return exported.content.value_or("");
}

// The format allows printable ASCII and line ends only.
void ExpectPlainAscii(const std::string& text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        ASSERT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F)) << "byte " << int(byte);
    }
}

std::vector<double> NumbersOfRow(const std::string& row) {
    std::vector<double> numbers;
    std::istringstream fields(row);
    std::string field;
    while (fields >> field) {
        double value = 0;
        const auto result = std::from_chars(field.data(), field.data() + field.size(), value);
        EXPECT_EQ(result.ec, std::errc()) << field;
        EXPECT_EQ(result.ptr, field.data() + field.size()) << field;
        numbers.push_back(value);
    }
    return numbers;
}

// The rows of network data: the lines that start with a digit.
std::vector<std::vector<double>> DataRows(const std::string& text) {
    std::vector<std::vector<double>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) != 0)) {
            rows.push_back(NumbersOfRow(line));
        }
    }
    return rows;
}

TEST(TouchstoneWriterTest, EqualReferencesGiveVersionOne) {
    const TwoPortData data{50, 50, {{1e6, Distinct(1)}, {2.5e6, Distinct(2)}}};
    const std::string text = Content(TouchstoneText(data, TouchstoneFormat::RealImaginary, "HP"));
    EXPECT_EQ(text, "! HP\n"
                    "# Hz S RI R 50\n"
                    "1e+06 0.5 -0.25 0.125 0.75 -0.375 0.0625 1.5 -2\n"
                    "2500000 1 -0.25 0.125 1.5 -0.375 0.0625 1.5 -4\n");
}

TEST(TouchstoneWriterTest, UnequalReferencesGiveVersionTwoWithTheirOrder) {
    const TwoPortData data{50, 75.5, {{0, Distinct(1)}, {1e9, Distinct(1)}}};
    const std::string text = Content(TouchstoneText(data, TouchstoneFormat::RealImaginary, "HP"));
    EXPECT_EQ(text, "! HP\n"
                    "[Version] 2.0\n"
                    "# Hz S RI R 50\n"
                    "[Number of Ports] 2\n"
                    "[Two-Port Data Order] 12_21\n"
                    "[Number of Frequencies] 2\n"
                    "[Reference] 50 75.5\n"
                    "[Network Data]\n"
                    "0 0.5 -0.25 -0.375 0.0625 0.125 0.75 1.5 -2\n"
                    "1e+09 0.5 -0.25 -0.375 0.0625 0.125 0.75 1.5 -2\n"
                    "[End]\n");
}

// A reader gets back the very doubles given, whatever their digits.
TEST(TouchstoneWriterTest, NumbersReadBackToTheSameDoubles) {
    const double awkward[] = {
        0.1,  1.0 / 3,           -2.0 / 7, 5e-324, 2.2250738585072014e-308, 1.7976931348623157e308,
        -0.0, 123456789.98765432};
    const double reference = std::nextafter(50.0, 0.0);
    TwoPortData data{reference, reference, {}};
    double f = 0.3;
    for (const double a : awkward) {
        data.points.push_back({f, {{a, -a}, {a / 3, a}, {-a, 0.7}, {a, a * 0.5}}});
        f = std::nextafter(f * 1.7, kInf);
    }
    const std::string text = Content(TouchstoneText(data, TouchstoneFormat::RealImaginary, "t"));
    ExpectPlainAscii(text);
    const auto rows = DataRows(text);
    ASSERT_EQ(rows.size(), data.points.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const TouchstonePoint& point = data.points[i];
        const Scattering& s = point.s;
        const std::vector<double> expected = {point.f,      s.s11.real(), s.s11.imag(),
                                              s.s21.real(), s.s21.imag(), s.s12.real(),
                                              s.s12.imag(), s.s22.real(), s.s22.imag()};
        ASSERT_EQ(rows[i].size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(std::signbit(rows[i][k]), std::signbit(expected[k])) << "column " << k;
            EXPECT_EQ(rows[i][k], expected[k]) << "column " << k;
        }
    }
    const std::size_t option = text.find("# Hz S RI R ");
    ASSERT_NE(option, std::string::npos) << text;
    const std::string written = text.substr(option + 12, text.find('\n', option) - option - 12);
    EXPECT_EQ(NumbersOfRow(written), std::vector<double>{reference});
}

TEST(TouchstoneWriterTest, MagnitudeAndDecibelFormats) {
    const Scattering s{{0, -0.5}, {-3, 4}, {1e-3, 0}, {-1, 0}};
    const TwoPortData data{50, 50, {{1e3, s}}};
    struct Row {
        const char* name;
        TouchstoneFormat format;
        const char* option;
        std::vector<double> expected;
    };
    const double degrees21 = std::atan2(4.0, -3.0) * 180 / std::numbers::pi;
    const Row rows[] = {
        {"MA",
         TouchstoneFormat::MagnitudeAngle,
         "# Hz S MA R 50\n",
         {1e3, 0.5, -90, 5, degrees21, 1e-3, 0, 1, 180}},
        {"DB",
         TouchstoneFormat::DecibelAngle,
         "# Hz S DB R 50\n",
         {1e3, 20 * std::log10(0.5), -90, 20 * std::log10(5.0), degrees21, -60, 0, 0, 180}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = Content(TouchstoneText(data, row.format, "t"));
        EXPECT_NE(text.find(row.option), std::string::npos) << text;
        const auto numbers = DataRows(text);
        ASSERT_EQ(numbers.size(), 1U);
        ASSERT_EQ(numbers[0].size(), row.expected.size());
        for (std::size_t k = 0; k < row.expected.size(); ++k) {
            EXPECT_NEAR(numbers[0][k], row.expected[k], 1e-13 * std::abs(row.expected[k]))
                << "column " << k;
        }
    }
}

TEST(TouchstoneWriterTest, TitleIsOneAsciiCommentLine) {
    struct Row {
        const char* name;
        std::string_view title;
        std::string_view firstLine;
    };
    const Row rows[] = {
        {"a line break cannot start a data line", "a\n1 2 3\r\tb", "! a?1 2 3??b"},
        {"accented text and symbols", "Passa-alto 1,5 kΩ perché", "! Passa-alto 1,5 k? perch?"},
        {"empty", "", "! LC high-pass ladder"},
        {"blanks and control characters only", " \x01 ", "! LC high-pass ladder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string text = Content(TouchstoneText(
            {50, 50, {{1, Distinct(1)}}}, TouchstoneFormat::RealImaginary, row.title));
        ExpectPlainAscii(text);
        EXPECT_EQ(text.substr(0, text.find('\n')), row.firstLine);
        EXPECT_EQ(DataRows(text).size(), 1U) << text;
    }
}

// Every input gives a file or a reason; a reason names what is wrong and no file holds NaN.
TEST(TouchstoneWriterTest, RefusesWhatCannotBeWritten) {
    const Scattering good = Distinct(1);
    Scattering nan12 = good;
    nan12.s12 = {0.5, kNaN};
    Scattering inf22 = good;
    inf22.s22 = {kInf, 0};
    Scattering zero21 = good;
    zero21.s21 = {0, 0};
    Scattering huge11 = good;
    huge11.s11 = {1.7e308, 1.7e308};
    struct Row {
        const char* name;
        TwoPortData data;
        TouchstoneFormat format;
        const char* inReason;
    };
    const auto ri = TouchstoneFormat::RealImaginary;
    const Row rows[] = {
        {"no frequency", {50, 50, {}}, ri, "Nessuna frequenza"},
        {"negative frequency", {50, 50, {{-1, good}}}, ri, "non negativi"},
        {"NaN frequency", {50, 50, {{1, good}, {kNaN, good}}}, ri, "non negativi"},
        {"infinite frequency", {50, 50, {{kInf, good}}}, ri, "non negativi"},
        {"frequencies falling", {50, 50, {{2, good}, {1, good}}}, ri, "crescere: 1 Hz segue 2 Hz"},
        {"a frequency repeated", {50, 50, {{2, good}, {2, good}}}, ri, "crescere"},
        {"zero reference on port 1", {0, 50, {{1, good}}}, ri, "porta 1"},
        {"negative reference on port 2", {50, -50, {{1, good}}}, ri, "porta 2"},
        {"NaN reference", {kNaN, kNaN, {{1, good}}}, ri, "porta 1"},
        {"infinite reference", {50, kInf, {{1, good}}}, ri, "porta 2"},
        {"NaN S12", {50, 75, {{1, good}, {2, nan12}}}, ri, "S12 a 2 Hz"},
        {"infinite S22", {50, 50, {{1, inf22}}}, TouchstoneFormat::MagnitudeAngle, "S22 a 1 Hz"},
        {"zero S21 in dB", {50, 50, {{1, zero21}}}, TouchstoneFormat::DecibelAngle, "S21 a 1 Hz"},
        {"magnitude beyond double",
         {50, 50, {{1, huge11}}},
         TouchstoneFormat::MagnitudeAngle,
         "S11"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText exported = TouchstoneText(row.data, row.format, "t");
        EXPECT_FALSE(exported.content) << *exported.content;
        EXPECT_NE(exported.reason.find(row.inReason), std::string::npos) << exported.reason;
    }
    // What is refused in one format is written in another.
    EXPECT_TRUE(TouchstoneText({50, 50, {{1, zero21}}}, ri, "t").content);
    EXPECT_TRUE(TouchstoneText({50, 50, {{1, huge11}}}, ri, "t").content);
}

// Whatever the doubles, the writer gives a file or a reason, never both, never neither, and a
// file holds only finite numbers in printable ASCII.
TEST(TouchstoneWriterTest, WritingIsTotal) {
    const double pool[] = {kNaN,   kInf, -kInf, 0.0, -0.0, 5e-324, 1.7976931348623157e308,
                           1e-300, -1.5, 0.25,  50,  1e6,  1e9};
    std::mt19937 random(20240518);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> count(0, 4);
    const auto any = [&] { return pool[pick(random)]; };
    int written = 0;
    for (int round = 0; round < 3000; ++round) {
        TwoPortData data{any(), any(), {}};
        for (int i = count(random); i > 0; --i) {
            data.points.push_back(
                {any(), {{any(), any()}, {any(), any()}, {any(), any()}, {any(), any()}}});
        }
        for (const TouchstoneFormat format :
             {TouchstoneFormat::RealImaginary, TouchstoneFormat::MagnitudeAngle,
              TouchstoneFormat::DecibelAngle}) {
            const ExportText exported = TouchstoneText(data, format, "t");
            ASSERT_NE(exported.content.has_value(), !exported.reason.empty()) << round;
            if (exported.content) {
                ++written;
                ExpectPlainAscii(*exported.content);
                EXPECT_EQ(exported.content->find("nan"), std::string::npos) << *exported.content;
                EXPECT_EQ(exported.content->find("inf"), std::string::npos) << *exported.content;
            }
        }
    }
    EXPECT_GT(written, 0); // the draw reaches files as well as reasons
}

} // namespace
} // namespace lchp
