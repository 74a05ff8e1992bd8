#include "analysis/frequency_axis.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace lchp {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(FrequencyGridTest, EndsExactStepsEvenInTheirScale) {
    struct Row {
        const char* name;
        double low;
        double high;
        int points;
        bool logarithmic;
    };
    const Row rows[] = {
        {"log, two decades", 1e5, 1e7, 1201, true},
        {"log, two points", 3, 7, 2, true},
        {"linear through zero", -5e5, 1e7, 1000, false},
        {"log, tiny to huge", 1e-190, 1e190, 4000, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<double> grid =
            FrequencyGrid(row.low, row.high, row.points, row.logarithmic);
        ASSERT_EQ(grid.size(), static_cast<std::size_t>(row.points));
        EXPECT_EQ(grid.front(), row.low);
        EXPECT_EQ(grid.back(), row.high);
        const double first = row.logarithmic ? std::log(grid[1] / grid[0]) : grid[1] - grid[0];
        for (std::size_t i = 1; i < grid.size(); ++i) {
            ASSERT_LT(grid[i - 1], grid[i]);
            const double step =
                row.logarithmic ? std::log(grid[i] / grid[i - 1]) : grid[i] - grid[i - 1];
            ASSERT_NEAR(step, first, std::fabs(first) * 1e-6) << "i = " << i;
        }
    }
}

TEST(FrequencyGridTest, NoGridForWhatAnAxisCannotShow) {
    struct Row {
        const char* name;
        double low;
        double high;
        int points;
        bool logarithmic;
    };
    const Row rows[] = {
        {"one point", 1, 10, 1, false},         {"no points", 1, 10, 0, true},
        {"reversed", 10, 1, 100, false},        {"empty", 10, 10, 100, true},
        {"log through zero", 0, 10, 100, true}, {"infinite end", 1, kInf, 100, false},
        {"NaN end", kNaN, 10, 100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(FrequencyGrid(row.low, row.high, row.points, row.logarithmic).empty());
    }
}

TEST(LogTicksTest, OneTwoFiveOverFewDecadesPowersOverMany) {
    EXPECT_EQ(LogTicks(1.2e5, 9e6), (std::vector<double>{1e5, 2e5, 5e5, 1e6, 2e6, 5e6, 1e7}));
    EXPECT_EQ(LogTicks(1, 1e6), (std::vector<double>{1, 10, 100, 1e3, 1e4, 1e5, 1e6}));
    const std::vector<double> wide = LogTicks(1e-30, 1e30);
    EXPECT_LE(wide.size(), 14U);
    EXPECT_LE(wide.front(), 1e-30);
    EXPECT_GE(wide.back(), 1e30);
    for (std::size_t i = 1; i < wide.size(); ++i) {
        EXPECT_NEAR(std::log10(wide[i] / wide[i - 1]), std::log10(wide[1] / wide[0]), 1e-9);
    }
    struct Row {
        const char* name;
        double low;
        double high;
        int maxLabels;
        std::vector<double> inView; // the ticks between low and high
    };
    const Row rows[] = {
        {"room for 1 to 9", 1.1e5, 9.5e5, 8, {2e5, 3e5, 4e5, 5e5, 6e5, 7e5, 8e5, 9e5}},
        {"too little room for 1 to 9: round steps", 1.1e5, 9.5e5, 7, {2e5, 4e5, 6e5, 8e5}},
        {"inside one decade: round steps", 2.6e6, 4.6e6, 8, {3e6, 3.5e6, 4e6, 4.5e6}},
        {"inside one decade, little room", 2.6e6, 4.6e6, 3, {3e6, 4e6}},
        {"a hair's width", 999.9e3, 1000.1e3, 4, {999.9e3, 999.95e3, 1e6, 1000.05e3, 1000.1e3}},
        {"two decades, little room: the powers alone", 45.5e3, 4.55e6, 5, {1e5, 1e6}},
        {"round steps only where they show more", 1.1e5, 9.5e5, 2, {2e5, 5e5}},
        {"one decade mark where round steps show no more", 1.1e5, 2.9e5, 2, {2e5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> inView;
        const std::vector<double> ticks = LogTicks(row.low, row.high, row.maxLabels);
        EXPECT_TRUE(std::all_of(ticks.begin(), ticks.end(), [](double tick) { return tick > 0; }));
        for (const double tick : ticks) {
            if (tick >= row.low && tick <= row.high) {
                inView.push_back(tick);
            }
        }
        ASSERT_EQ(inView.size(), row.inView.size());
        for (std::size_t i = 0; i < inView.size(); ++i) {
            EXPECT_NEAR(inView[i], row.inView[i], row.high * 1e-12);
        }
    }
    const std::vector<double> sub = LogSubTicks(2e5, 3e6);
    EXPECT_EQ(sub.size(), 18U) << "1 to 9 in each of two decades";
    EXPECT_TRUE(LogSubTicks(1, 1e20).empty()) << "too dense to draw";
    for (const auto& range : {std::pair{0.0, 1.0}, std::pair{5.0, 5.0}, std::pair{1.0, kInf}}) {
        EXPECT_TRUE(LogTicks(range.first, range.second).empty());
        EXPECT_TRUE(LogSubTicks(range.first, range.second).empty());
    }
}

TEST(SiTickLabelTest, PrefixAndNoTrailingZeros) {
    struct Row {
        double value;
        const char* unit;
        const char* label;
    };
    const Row rows[] = {
        {1.5e6, "Hz", "1,5 MHz"},         {1e5, "Hz", "100 kHz"},  {2.5e-7, "s", "250 ns"},
        {1.9999999999e-7, "s", "200 ns"}, {0, "Hz", "0 Hz"},       {-2e6, "Hz", "−2 MHz"},
        {1.2e-15, "s", "1,2e-15 s"},      {1.25, "Hz", "1,25 Hz"}, {kInf, "Hz", "infinito"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(SiTickLabel(row.value, row.unit), row.label);
    }
}

} // namespace
} // namespace lchp
