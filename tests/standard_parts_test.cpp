#include "filter/standard_parts.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace lchp {
namespace {

constexpr auto kL = ElementKind::Inductor;
constexpr auto kC = ElementKind::Capacitor;
constexpr auto kShunt = Placement::Shunt;
constexpr auto kSeries = Placement::Series;

// Each kind is looked up in its own series (values from the IEC 60063 tables): the same digits
// give different parts as an inductor and as a capacitor.
TEST(StandardPartsTest, EachKindFromItsOwnSeries) {
    const PartLoss lossy{40, QLaw::ConstantQ, 0, 0.1};
    const LadderNetwork network{
        50, 75, {{kL, kShunt, 1.3e-6, lossy}, {kC, kSeries, 1.3e-9}, {kC, kSeries, 3.2e-10}}};
    struct Row {
        const char* name;
        PartSeries series;
        double inductor, capacitor, smallCapacitor;
    };
    const Row rows[] = {
        {"inductors E6, capacitors E24", {ESeries::E6, ESeries::E24}, 1.5e-6, 1.3e-9, 3.3e-10},
        {"inductors E24, capacitors E6", {ESeries::E24, ESeries::E6}, 1.3e-6, 1.5e-9, 3.3e-10},
        {"inductors E12, capacitors E48", {ESeries::E12, ESeries::E48}, 1.2e-6, 1.33e-9, 3.16e-10},
        {"inductors E96, capacitors E12", {ESeries::E96, ESeries::E12}, 1.30e-6, 1.2e-9, 3.3e-10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<LadderNetwork> standard = StandardPartsNetwork(network, row.series);
        ASSERT_TRUE(standard);
        EXPECT_EQ(standard->sourceR, 50);
        EXPECT_EQ(standard->loadR, 75);
        ASSERT_EQ(standard->elements.size(), 3U);
        EXPECT_EQ(standard->elements[0].value, row.inductor);
        EXPECT_EQ(standard->elements[1].value, row.capacitor);
        EXPECT_EQ(standard->elements[2].value, row.smallCapacitor);
        EXPECT_EQ(standard->elements[0].loss.q, 40);
        EXPECT_EQ(standard->elements[0].loss.seriesR, 0.1);
        EXPECT_EQ(standard->elements[1].placement, kSeries);
    }
    const LadderNetwork outOfRange{50, 50, {{kL, kShunt, 1e-6}, {kC, kSeries, 1e-305}}};
    EXPECT_FALSE(StandardPartsNetwork(outOfRange, {}));
    EXPECT_FALSE(ShiftOfStandardValues(outOfRange, {}, PassBandFrom(1e6)));
}

// One series capacitor between R and R is a first-order high-pass: with fc = 1 / (4 pi R C),
// |S21|^2 = 1 / (1 + (fc / f)^2). The band's best level is at its top ft, so the level is half of
// it at fc / sqrt(1 + 2 (fc / ft)^2); with X = 1 / (omega C) the return loss at the band edge is
// -10 log10(X^2 / (X^2 + 4 R^2)).
TEST(StandardPartsTest, ShiftOfAFirstOrderHighPassInClosedForm) {
    const double R = 50;
    const double f3 = 1e6;
    const double exact = 1 / (4 * std::numbers::pi * R * f3); // 1.5915 nF, E12 gives 1.5 nF
    const LadderNetwork network{R, R, {{kC, kSeries, exact}}};
    const auto shift =
        ShiftOfStandardValues(network, {ESeries::E24, ESeries::E12}, PassBandFrom(f3));
    ASSERT_TRUE(shift);
    ASSERT_TRUE(shift->minus3dBShiftPercent);
    const auto halfPower = [&](double capacitance) {
        const double fc = 1 / (4 * std::numbers::pi * R * capacitance);
        const double top = PassBandFrom(f3).topHz;
        return fc / std::sqrt(1 + 2 * (fc / top) * (fc / top));
    };
    EXPECT_NEAR(*shift->minus3dBShiftPercent, (halfPower(1.5e-9) / halfPower(exact) - 1) * 100,
                1e-9);
    const auto returnLoss = [&](double capacitance) {
        const double X = 1 / (2 * std::numbers::pi * f3 * capacitance);
        return -10 * std::log10(X * X / (X * X + 4 * R * R));
    };
    EXPECT_NEAR(shift->exact.worstReturnLossDb, returnLoss(exact), 1e-9);
    EXPECT_NEAR(shift->worstReturnLossShiftDb, returnLoss(1.5e-9) - returnLoss(exact), 1e-9);
}

// A ladder built of standard values already: nothing moves, to the bit.
TEST(StandardPartsTest, StandardValuesStayPut) {
    const LadderNetwork network{
        50, 50, {{kL, kShunt, 8.2e-6}, {kC, kSeries, 1.5e-9}, {kL, kShunt, 8.2e-6}}};
    const auto shift =
        ShiftOfStandardValues(network, {ESeries::E12, ESeries::E96}, PassBandFrom(1e6));
    ASSERT_TRUE(shift);
    EXPECT_EQ(shift->minus3dBShiftPercent, 0.0);
    EXPECT_EQ(shift->worstReturnLossShiftDb, 0.0);
}

} // namespace
} // namespace lchp
