#include "touchstone/ladder_touchstone.h"

#include <charconv>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

// One shunt inductor whose reactance is the 50 ohm reference at 1 MHz: there Y Z0 = -j, so
// S11 = S22 = -Y Z0 / (2 + Y Z0) = -0.2 + 0.4j and S21 = S12 = 2 / (2 + Y Z0) = 0.8 + 0.4j.
LadderNetwork ShuntInductor(double loadR) {
    return {
        50, loadR, {{ElementKind::Inductor, Placement::Shunt, 50 / (2 * std::numbers::pi * 1e6)}}};
}

std::vector<double> LastRow(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    std::string last;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '1') {
            last = line;
        }
    }
    std::vector<double> numbers;
    std::istringstream fields(last);
    std::string field;
    while (fields >> field) {
        double value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value);
        numbers.push_back(value);
    }
    return numbers;
}

TEST(LadderTouchstoneTest, TheModelsParametersInTheFile) {
    const std::vector<double> frequencies = {1e6};
    const ExportText exported =
        LadderTouchstone(ShuntInductor(50), frequencies, TouchstoneFormat::RealImaginary, "L");
    ASSERT_TRUE(exported.content) << exported.reason;
    EXPECT_NE(exported.content->find("# Hz S RI R 50\n"), std::string::npos) << *exported.content;
    const std::vector<double> row = LastRow(*exported.content);
    const std::vector<double> expected = {1e6, -0.2, 0.4, 0.8, 0.4, 0.8, 0.4, -0.2, 0.4};
    ASSERT_EQ(row.size(), expected.size()) << *exported.content;
    for (std::size_t k = 0; k < row.size(); ++k) {
        EXPECT_NEAR(row[k], expected[k], 1e-15 * std::max(1.0, expected[k])) << "column " << k;
    }
    const ExportText unequal =
        LadderTouchstone(ShuntInductor(75), frequencies, TouchstoneFormat::DecibelAngle, "L");
    ASSERT_TRUE(unequal.content) << unequal.reason;
    EXPECT_NE(unequal.content->find("[Reference] 50 75\n"), std::string::npos) << *unequal.content;
}

TEST(LadderTouchstoneTest, ReasonsInsteadOfAFile) {
    const std::vector<double> good = {1e5, 1e6};
    const std::vector<double> withZero = {0, 1e6};
    const std::vector<double> falling = {1e6, 1e5};
    LadderNetwork nanValue = ShuntInductor(50);
    nanValue.elements[0].value = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        LadderNetwork network;
        std::span<const double> frequencies;
        const char* inReason;
    };
    const Row rows[] = {
        {"an element without a value", nanValue, good, "L1"},
        {"no load", ShuntInductor(0), good, "carico"},
        {"no frequency", ShuntInductor(50), {}, "Nessuna frequenza"},
        {"0 Hz, where the model gives nothing", ShuntInductor(50), withZero, "a 0 Hz"},
        {"falling frequencies", ShuntInductor(50), falling, "crescere"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText exported =
            LadderTouchstone(row.network, row.frequencies, TouchstoneFormat::RealImaginary, "t");
        EXPECT_FALSE(exported.content) << *exported.content;
        EXPECT_NE(exported.reason.find(row.inReason), std::string::npos) << exported.reason;
    }
}

} // namespace
} // namespace lchp
