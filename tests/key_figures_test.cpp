#include "exact_ladder.h"
#include "filter/cell_response.h"
#include "filter/key_figures.h"
#include "filter/level_phase.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>

namespace lchp {
namespace {

const double kMatchedDb = 20 * std::log10(0.5);

// The one-cell ladder of ExactLadder is the third-order maximally flat high-pass:
// |2 H|^2 = 1 / (1 + (Fo / f)^6).
double ThirdOrderFlatDb(double fOverFo) {
    return kMatchedDb - 10 * std::log10(1 + std::pow(fOverFo, -6));
}

TEST(KeyFiguresTest, ThirdOrderMaximallyFlatCell) {
    const double Fo = 2.5e4;
    const Ladder ladder = ExactLadder(Fo, 600, 1);
    const KeyFigures figures = ComputeKeyFigures(ladder, Fo);
    ASSERT_TRUE(figures.cutoff3dB);
    EXPECT_NEAR(*figures.cutoff3dB, Fo, 1e-10 * Fo);
    ASSERT_TRUE(figures.rippleDb);
    EXPECT_LT(*figures.rippleDb, 1e-9);
    ASSERT_TRUE(figures.levelAtHalfFoDb && figures.levelAtTenthFoDb);
    EXPECT_NEAR(*figures.levelAtHalfFoDb, ThirdOrderFlatDb(0.5), 1e-10);
    EXPECT_NEAR(*figures.levelAtTenthFoDb, ThirdOrderFlatDb(0.1), 1e-10);
    ASSERT_TRUE(figures.classicMinusRealAtFoDb);
    const double classic = AmplitudeDb(CellResponse(Fo, 600, ladder.L, ladder.C), 1);
    EXPECT_NEAR(*figures.classicMinusRealAtFoDb, classic - ThirdOrderFlatDb(1), 1e-10);
}

// Third-order equal-ripple cells from the textbook element values: the level swings between the
// matched level and the ripple below it, and half power falls where the equal-ripple polynomial
// says.
TEST(KeyFiguresTest, ThirdOrderEqualRippleCells) {
    const double pi = std::numbers::pi;
    const double Fo = 1e6;
    const double R = 50;
    const double omega0 = 2 * pi * Fo;
    for (const double rippleDb : {0.1, 0.5, 1.0, 3.0}) {
        SCOPED_TRACE(rippleDb);
        const double beta = std::log(1 / std::tanh(rippleDb * std::log(10.0) / 40));
        const double gamma = std::sinh(beta / 6);
        const double a1 = std::sin(pi / 6);
        const double a2 = std::sin(pi / 2);
        const double g1 = 2 * a1 / gamma;
        const double g2 = 4 * a1 * a2 / ((gamma * gamma + std::pow(std::sin(pi / 3), 2)) * g1);
        const Ladder ladder{R, R / (omega0 * g1), 1 / (omega0 * g2 * R), 1};

        const KeyFigures figures = ComputeKeyFigures(ladder, Fo);
        ASSERT_TRUE(figures.rippleDb);
        EXPECT_NEAR(*figures.rippleDb, rippleDb, 1e-5);
        const double epsilon = std::sqrt(std::pow(10.0, rippleDb / 10) - 1);
        const double halfPower = Fo / std::cosh(std::acosh(1 / epsilon) / 3);
        ASSERT_TRUE(figures.cutoff3dB);
        EXPECT_NEAR(*figures.cutoff3dB, halfPower, 1e-12 * halfPower);
    }
}

TEST(KeyFiguresTest, NothingWhereNothingCanBeComputed) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* name;
        Ladder ladder;
        double Fo;
    };
    const Ladder good = ExactLadder(1e6, 50, 2);
    const Row rows[] = {
        {"zero Fo", good, 0},
        {"negative Fo", good, -1e6},
        {"infinite Fo", good, inf},
        {"NaN Fo", good, nan},
        {"zero L", {50, 0, good.C, 2}, 1e6},
        {"NaN C", {50, good.L, nan, 1}, 1e6},
        {"three cells", {50, good.L, good.C, 3}, 1e6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const KeyFigures figures = ComputeKeyFigures(row.ladder, row.Fo);
        EXPECT_FALSE(figures.cutoff3dB);
        EXPECT_FALSE(figures.rippleDb);
        EXPECT_FALSE(figures.levelAtHalfFoDb);
        EXPECT_FALSE(figures.levelAtTenthFoDb);
        EXPECT_FALSE(figures.classicMinusRealAtFoDb);
    }
}

// Extreme magnitudes must end in figures or nullopt, never in a hang or a non-finite figure.
TEST(KeyFiguresTest, ExtremeValuesGiveFiniteFiguresOrNone) {
    const Ladder ladders[] = {
        {50, 1e300, 1e-9, 2}, {50, 8e-6, 1e-300, 1},      {1e300, 1e-300, 1e300, 2},
        {50, -8e-6, 1e-9, 1}, ExactLadder(1e-300, 50, 1), ExactLadder(1e300, 50, 2),
    };
    for (const Ladder& ladder : ladders) {
        for (const double Fo : {1e-300, 1e6, 1e300}) {
            SCOPED_TRACE(testing::Message()
                         << ladder.R << " " << ladder.L << " " << ladder.C << " Fo " << Fo);
            const KeyFigures figures = ComputeKeyFigures(ladder, Fo);
            for (const auto& figure : {figures.cutoff3dB, figures.rippleDb, figures.levelAtHalfFoDb,
                                       figures.levelAtTenthFoDb, figures.classicMinusRealAtFoDb}) {
                EXPECT_TRUE(!figure || std::isfinite(*figure));
            }
        }
    }
}

} // namespace
} // namespace lchp
