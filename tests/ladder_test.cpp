#include "exact_ladder.h"
#include "filter/ladder.h"

#include <array>
#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <vector>

namespace lchp {
namespace {

using Cplx = std::complex<double>;

// V(out) of the ladder by nodal analysis: the source as its Norton equivalent, one row per node,
// solved by Gaussian elimination. Written apart from the section walk it checks.
Cplx NodalResponse(const Ladder& ladder, double f) {
    const double omega = 2 * std::numbers::pi * f;
    const Cplx g = 1 / ladder.R;
    const Cplx yL = 1.0 / Cplx(0, omega * ladder.L);
    const Cplx yC = Cplx(0, omega * ladder.C);
    const int n = ladder.cells + 1;
    std::array<std::array<Cplx, 4>, 3> m{}; // rows of [Y | I]
    m[0][0] = g + yL + yC;
    m[0][3] = g; // 1 V behind R
    for (int k = 1; k < n; ++k) {
        m[k - 1][k] = -yC;
        m[k][k - 1] = -yC;
        m[k][k] = k == n - 1 ? yC + yL + g : yC + yC + yL + yL;
    }
    for (int pivot = 0; pivot < n; ++pivot) {
        for (int row = pivot + 1; row < n; ++row) {
            const Cplx factor = m[row][pivot] / m[pivot][pivot];
            for (int col = pivot; col < 4; ++col) {
                m[row][col] -= factor * m[pivot][col];
            }
        }
    }
    std::array<Cplx, 3> v{};
    for (int row = n - 1; row >= 0; --row) {
        Cplx sum = m[row][3];
        for (int col = row + 1; col < n; ++col) {
            sum -= m[row][col] * v[col];
        }
        v[row] = sum / m[row][row];
    }
    return v[n - 1];
}

// first, first * ratio, first * ratio^2, ... up to last.
std::vector<double> GeometricSweep(double first, double last, double ratio) {
    std::vector<double> frequencies;
    for (int i = 0; first * std::pow(ratio, i) <= last; ++i) {
        frequencies.push_back(first * std::pow(ratio, i));
    }
    return frequencies;
}

double PhaseDifferenceDeg(double a, double b) {
    return std::remainder(a - b, 360.0);
}

TEST(LadderTest, MaximallyFlatCellsAtTheirCutoff) {
    struct Row {
        const char* name;
        int cells;
        Cplx expected;
    };
    const Row rows[] = {
        {"one cell", 1, {-0.25, 0.25}},
        {"two cells", 2, {0.1, -0.2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Ladder ladder = ExactLadder(1e6, 50, row.cells);
        const Cplx H = LadderResponse(ladder, 1e6);
        EXPECT_NEAR(H.real(), row.expected.real(), 1e-15);
        EXPECT_NEAR(H.imag(), row.expected.imag(), 1e-15);
        const LadderSample sample = LadderSampleAt(ladder, 1e6);
        EXPECT_NEAR(sample.levelDb, 20 * std::log10(std::abs(row.expected)), 1e-13);
        EXPECT_NEAR(
            PhaseDifferenceDeg(sample.phaseDeg, std::arg(row.expected) * 180 / std::numbers::pi), 0,
            1e-12);
    }
}

// The two-cell ladder of the Butterworth design at 1 MHz, 50 ohm, read against its matched pass
// band (+20 log10 2): the figures a simulator gives for the circuit.
TEST(LadderTest, TwoCellButterworthAroundCutoff) {
    const Ladder ladder = ExactLadder(1e6, 50, 2);
    const double matched = 20 * std::log10(2.0);
    EXPECT_NEAR(LadderSampleAt(ladder, 0.8e6).levelDb + matched, -18.44, 0.005);
    EXPECT_NEAR(LadderSampleAt(ladder, 1.0e6).levelDb + matched, -6.99, 0.005);
    EXPECT_NEAR(LadderSampleAt(ladder, 1.2e6).levelDb + matched, -0.80, 0.005);
}

TEST(LadderTest, AgreesWithNodalAnalysis) {
    const Ladder ladders[] = {
        ExactLadder(1e3, 8, 1),  {600, 1e-3, 4.7e-9, 2},  {1, 3.3e-6, 1e-4, 1},
        {1e4, 0.47, 2.2e-12, 2}, ExactLadder(5e8, 75, 2),
    };
    // Six decades around each ladder's corner: further out the nodal sums lose the small terms
    // to the large ones, and the reference itself loses digits.
    for (const Ladder& ladder : ladders) {
        const double corner = ladder.R / (2 * std::numbers::pi * ladder.L);
        for (const double f : GeometricSweep(corner * 1e-3, corner * 1e3, 1.7)) {
            SCOPED_TRACE(testing::Message()
                         << "R " << ladder.R << " cells " << ladder.cells << " f " << f);
            const Cplx expected = NodalResponse(ladder, f);
            const Cplx H = LadderResponse(ladder, f);
            EXPECT_LE(std::abs(H - expected), 1e-11 * std::abs(expected));
            const LadderSample sample = LadderSampleAt(ladder, f);
            EXPECT_NEAR(sample.levelDb, 20 * std::log10(std::abs(expected)), 1e-9);
            EXPECT_NEAR(
                PhaseDifferenceDeg(sample.phaseDeg, std::arg(expected) * 180 / std::numbers::pi), 0,
                1e-9);
        }
    }
}

// The phase is that of the continuous response: 90 degrees per reactive element towards f = 0,
// 0 towards infinity, and no jump however sparse the sweep.
TEST(LadderTest, PhaseIsContinuousFromDcToInfinity) {
    for (const int cells : {1, 2}) {
        SCOPED_TRACE(cells);
        const Ladder ladder = ExactLadder(1e6, 50, cells);
        const std::vector<LadderSample> curve =
            LadderCurve(ladder, GeometricSweep(1e2, 1e10, 1.01));
        EXPECT_NEAR(curve.front().phaseDeg, 90.0 * (2 * cells + 1), 0.05);
        EXPECT_NEAR(curve.back().phaseDeg, 0, 0.05);
        for (std::size_t i = 1; i < curve.size(); ++i) {
            ASSERT_LT(std::abs(curve[i].phaseDeg - curve[i - 1].phaseDeg), 10) << curve[i].f;
        }
    }
}

// The analytic group delay against a central difference of the phase, whose own error here is
// far below the tolerance.
TEST(LadderTest, GroupDelayIsTheSlopeOfThePhase) {
    const Ladder ladders[] = {
        ExactLadder(1e6, 50, 1), ExactLadder(1e6, 50, 2), {600, 1e-3, 4.7e-9, 2}};
    for (const Ladder& ladder : ladders) {
        for (const double f : GeometricSweep(1e3, 1e9, 1.9)) {
            SCOPED_TRACE(testing::Message() << "cells " << ladder.cells << " f " << f);
            const double h = f * 1e-6;
            const double slope =
                (LadderSampleAt(ladder, f + h).phaseDeg - LadderSampleAt(ladder, f - h).phaseDeg) /
                (2 * h) * (std::numbers::pi / 180) / (2 * std::numbers::pi);
            const double delay = LadderSampleAt(ladder, f).groupDelay;
            EXPECT_NEAR(delay, -slope, 1e-6 * std::abs(delay) + 1e-20);
        }
    }
}

// The one-cell ExactLadder is the third-order maximally flat high-pass. Its low-pass prototype,
// 1 / ((s + 1)(s^2 + s + 1)), delays by (2 + W^2 + 2 W^4) / (1 + W^6) at W = omega0 / omega, and
// the mapping to the high-pass scales that by omega0 / omega^2.
TEST(LadderTest, GroupDelayOfTheThirdOrderMaximallyFlatCell) {
    const double Fo = 1e6;
    const Ladder ladder = ExactLadder(Fo, 50, 1);
    const double omega0 = 2 * std::numbers::pi * Fo;
    for (const double f : GeometricSweep(Fo / 100, Fo * 100, 1.3)) {
        SCOPED_TRACE(f);
        const double omega = 2 * std::numbers::pi * f;
        const double W = omega0 / omega;
        const double expected =
            omega0 / (omega * omega) * (2 + W * W + 2 * std::pow(W, 4)) / (1 + std::pow(W, 6));
        EXPECT_NEAR(LadderSampleAt(ladder, f).groupDelay, expected, 1e-13 * expected);
    }
}

TEST(LadderTest, WhatCannotBeComputedIsNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        Ladder ladder;
        double f;
    };
    const Row rows[] = {
        {"zero L", {50, 0, 1e-9, 1}, 1e6},
        {"zero C", {50, 8e-6, 0, 2}, 1e6},
        {"zero R", {0, 8e-6, 1e-9, 1}, 1e6},
        {"infinite L", {50, inf, 1e-9, 1}, 1e6},
        {"NaN C", {50, 8e-6, nan, 2}, 1e6},
        {"infinite R", {inf, 8e-6, 1e-9, 1}, 1e6},
        {"no cells", {50, 8e-6, 1e-9, 0}, 1e6},
        {"three cells", {50, 8e-6, 1e-9, 3}, 1e6},
        {"zero frequency", {50, 8e-6, 1e-9, 1}, 0},
        {"negative frequency", {50, 8e-6, 1e-9, 2}, -1e6},
        {"infinite frequency", {50, 8e-6, 1e-9, 2}, inf},
        {"NaN frequency", {50, 8e-6, 1e-9, 1}, nan},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Cplx H = LadderResponse(row.ladder, row.f);
        EXPECT_TRUE(std::isnan(H.real()) && std::isnan(H.imag()));
        const LadderSample sample = LadderSampleAt(row.ladder, row.f);
        EXPECT_TRUE(std::isnan(sample.levelDb));
        EXPECT_TRUE(std::isnan(sample.phaseDeg));
        EXPECT_TRUE(std::isnan(sample.groupDelay));
    }
}

// Values a standard-value search or a typing slip can give: the response is computed when it
// exists and every field is either finite or NaN, never infinite.
TEST(LadderTest, ExtremeAndNegativeValuesGiveFiniteOrNaN) {
    const Ladder ladders[] = {
        {50, 1e300, 1e-9, 2},  {50, 8e-6, 1e300, 1},  {1e300, 8e-6, 1e-9, 2},
        {50, 1e-300, 1e-9, 1}, {50, 8e-6, 1e-300, 2}, {1e-300, 8e-6, 1e-9, 1},
        {50, -8e-6, 1e-9, 2},  {50, 8e-6, -1e-9, 1},  {-50, 8e-6, 1e-9, 2},
        {50, 5e-324, 1e-9, 1},
    };
    for (const Ladder& ladder : ladders) {
        for (const double f : {1e-300, 1.0, 1e6, 1e300}) {
            SCOPED_TRACE(testing::Message()
                         << ladder.R << " " << ladder.L << " " << ladder.C << " f " << f);
            const LadderSample sample = LadderSampleAt(ladder, f);
            for (const double value : {sample.levelDb, sample.phaseDeg, sample.groupDelay}) {
                EXPECT_FALSE(std::isinf(value));
            }
        }
    }
    const LadderSample negative = LadderSampleAt({50, -8e-6, 1e-9, 2}, 1e6);
    EXPECT_TRUE(std::isfinite(negative.levelDb));
    EXPECT_NEAR(negative.levelDb,
                20 * std::log10(std::abs(NodalResponse({50, -8e-6, 1e-9, 2}, 1e6))), 1e-9);
}

// The level-only evaluation gives LadderSampleAt's level bit for bit, over normal, extreme,
// negative and uncomputable values, deep in the stop band and far up the pass band.
TEST(LadderTest, LevelAloneIsTheSamplesLevelToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const Ladder ladders[] = {
        {50, 7.962e-6, 1.592e-9, 1}, {600, 1.3e-4, 4.4e-10, 2}, {8, 6.4e-4, 9.9e-6, 2},
        {50, 1e300, 1e-9, 2},        {50, 8e-6, 1e-300, 1},     {1e-300, 8e-6, 1e-9, 1},
        {50, -8e-6, 1e-9, 2},        {-50, 8e-6, 1e-9, 2},      {50, 5e-324, 1e-9, 1},
        {0, 8e-6, 1e-9, 1},          {50, inf, 1e-9, 2},        {50, 8e-6, 1e-9, 3},
    };
    std::vector<double> frequencies{0, -1e6, inf, std::numeric_limits<double>::quiet_NaN()};
    for (int decade = -300; decade <= 300; decade += 25) {
        frequencies.push_back(std::pow(10.0, decade));
    }
    for (int i = 0; i <= 400; ++i) {
        frequencies.push_back(1e3 * std::pow(10.0, i / 100.0));
    }
    for (const Ladder& ladder : ladders) {
        for (const double f : frequencies) {
            const double sampled = LadderSampleAt(ladder, f).levelDb;
            const double alone = LadderLevelDbAt(ladder, f);
            if (std::isnan(sampled) && std::isnan(alone)) {
                continue;
            }
            ASSERT_EQ(std::bit_cast<std::uint64_t>(alone), std::bit_cast<std::uint64_t>(sampled))
                << ladder.R << " " << ladder.L << " " << ladder.C << " " << ladder.cells << " f "
                << f << ": " << alone << " against " << sampled;
        }
    }
}

} // namespace
} // namespace lchp
