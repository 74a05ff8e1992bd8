#include "filter/ladder.h"
#include "filter/ladder_network.h"

#include <array>
#include <cmath>
#include <complex>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace lchp {
namespace {

using Cplx = std::complex<double>;

constexpr ElementKind L = ElementKind::Inductor;
constexpr ElementKind C = ElementKind::Capacitor;
constexpr Placement Shunt = Placement::Shunt;
constexpr Placement Series = Placement::Series;

double Omega(double f) {
    return 2 * std::numbers::pi * f;
}

// The chain (ABCD) matrix of the network, element by element from the source, and the textbook
// conversion of a two-port's chain matrix to power-wave S-parameters between real resistances:
// written apart from the admittance walk it checks. Each element's matrix has determinant 1, so
// S12 = S21 (AD - BC) is S21, taken so since AD - BC loses its digits deep in the stop band.
struct Chain {
    Cplx A = 1, B = 0, C = 0, D = 1;
};

Chain Times(const Chain& m, const Chain& n) {
    return {m.A * n.A + m.B * n.C, m.A * n.B + m.B * n.D, m.C * n.A + m.D * n.C,
            m.C * n.B + m.D * n.D};
}

// The resistance of a part's losses from the definition Q = |X| / R: at every f for a constant
// Q, at f_Q only for a resistance fixed there.
double LossOhm(const LadderElement& element, double omega) {
    const PartLoss& loss = element.loss;
    if (std::isinf(loss.q)) {
        return loss.seriesR;
    }
    const double at = loss.qLaw == QLaw::ConstantQ ? omega : Omega(loss.qFrequencyHz);
    const double reactance = element.kind == L ? at * element.value : 1 / (at * element.value);
    return loss.seriesR + reactance / loss.q;
}

Chain ChainOf(const LadderNetwork& network, double f) {
    const double omega = Omega(f);
    Chain chain;
    for (const LadderElement& element : network.elements) {
        const Cplx jwX(0, omega * element.value);
        if (!IsIdeal(element.loss)) {
            const Cplx Z = (element.kind == L ? jwX : 1.0 / jwX) + LossOhm(element, omega);
            chain = Times(chain, element.placement == Series ? Chain{1, Z, 0, 1}
                                                             : Chain{1, 0, 1.0 / Z, 1});
        } else if (element.placement == Series) {
            const Cplx Z = element.kind == L ? jwX : 1.0 / jwX;
            chain = Times(chain, {1, Z, 0, 1});
        } else {
            const Cplx Y = element.kind == C ? jwX : 1.0 / jwX;
            chain = Times(chain, {1, 0, Y, 1});
        }
    }
    return chain;
}

Scattering ChainScattering(const LadderNetwork& network, double f) {
    const Chain m = ChainOf(network, f);
    const double R1 = network.sourceR;
    const double R2 = network.loadR;
    const Cplx delta = m.A * R2 + m.B + m.C * R1 * R2 + m.D * R1;
    const double root = 2 * std::sqrt(R1 * R2);
    return {(m.A * R2 + m.B - m.C * R1 * R2 - m.D * R1) / delta, root / delta, root / delta,
            (-m.A * R2 + m.B - m.C * R1 * R2 + m.D * R1) / delta};
}

Cplx ChainInputImpedance(const LadderNetwork& network, double f) {
    const Chain m = ChainOf(network, f);
    return (m.A * network.loadR + m.B) / (m.C * network.loadR + m.D);
}

// first, first * ratio, ... up to last.
std::vector<double> GeometricSweep(double first, double last, double ratio) {
    std::vector<double> frequencies;
    for (int i = 0; first * std::pow(ratio, i) <= last; ++i) {
        frequencies.push_back(first * std::pow(ratio, i));
    }
    return frequencies;
}

struct NetworkRow {
    const char* name;
    LadderNetwork network;
    double corner; // Hz, around which the response changes
};

// Low-pass and high-pass, pi and T, unequal terminations, elements in a row, no element at all.
const NetworkRow kNetworks[] = {
    {"high-pass pi 50 ohm",
     {50, 50, {{L, Shunt, 8e-6}, {C, Series, 1.6e-9}, {L, Shunt, 8e-6}}},
     1e6},
    {"high-pass T 50 to 75 ohm",
     {50, 75, {{C, Series, 2e-9}, {L, Shunt, 5e-6}, {C, Series, 1.5e-9}, {L, Shunt, 1e-5}}},
     1e6},
    {"low-pass T 600 ohm",
     {600, 600, {{L, Series, 0.1}, {C, Shunt, 4.7e-7}, {L, Series, 0.1}}},
     1e3},
    {"low-pass pi 1 to 8 ohm",
     {1, 8, {{C, Shunt, 1e-3}, {L, Series, 2e-4}, {C, Shunt, 2e-4}}},
     1e3},
    {"two shunts and two series in a row",
     {75, 300, {{L, Shunt, 1e-6}, {C, Shunt, 1e-10}, {C, Series, 1e-9}, {L, Series, 1e-7}}},
     1e7},
    {"no elements, 50 to 200 ohm", {50, 200, {}}, 1e6},
};

// The networks above with real parts: inductors of Q 20 to 80 under either law, some with a DC
// resistance; capacitors with an ESR, a Q, or both.
std::vector<NetworkRow> LossyNetworks() {
    const PartLoss losses[] = {
        {50, QLaw::ConstantQ, 0, 0},        {20, QLaw::ResistanceAtQFrequency, 2e6, 0.3},
        {0.02, QLaw::ConstantQ, 0, 0},      // hardly a part: a resistor with some reactance
        {kIdealQ, QLaw::ConstantQ, 0, 1.5}, // a series resistance alone
        {80, QLaw::ConstantQ, 0, 0.05},     {300, QLaw::ResistanceAtQFrequency, 5e5, 0},
    };
    std::vector<NetworkRow> rows;
    for (const NetworkRow& row : kNetworks) {
        NetworkRow lossy = row;
        for (std::size_t i = 0; i < lossy.network.elements.size(); ++i) {
            lossy.network.elements[i].loss = losses[(i + rows.size()) % std::size(losses)];
        }
        rows.push_back(lossy);
    }
    return rows;
}

TEST(LadderNetworkTest, AgreesWithChainMatrices) {
    std::vector<NetworkRow> rows(std::begin(kNetworks), std::end(kNetworks));
    for (const NetworkRow& lossy : LossyNetworks()) {
        rows.push_back(lossy);
    }
    for (const NetworkRow& row : rows) {
        for (const double f : GeometricSweep(row.corner * 1e-2, row.corner * 1e2, 1.37)) {
            SCOPED_TRACE(testing::Message()
                         << row.name << (IsLossless(row.network) ? "" : ", lossy") << " f " << f);
            const Scattering s = ScatteringAt(row.network, f);
            const Scattering expected = ChainScattering(row.network, f);
            const std::array<std::pair<Cplx, Cplx>, 4> pairs = {{{s.s11, expected.s11},
                                                                 {s.s21, expected.s21},
                                                                 {s.s12, expected.s12},
                                                                 {s.s22, expected.s22}}};
            for (const auto& [got, want] : pairs) {
                EXPECT_LE(std::abs(got - want), 1e-12) << got << " against " << want;
            }
            const Cplx zin = ChainInputImpedance(row.network, f);
            EXPECT_LE(std::abs(InputImpedance(row.network, f) - zin), 1e-12 * std::abs(zin));

            const NetworkSample sample = NetworkSampleAt(row.network, f);
            const Cplx transfer = VoltageTransfer(row.network, f);
            EXPECT_LE(std::abs(transfer - expected.s21 / 2.0 *
                                              std::sqrt(row.network.loadR / row.network.sourceR)),
                      1e-12);
            EXPECT_NEAR(sample.s21Db, 20 * std::log10(std::abs(expected.s21)), 1e-10);
            EXPECT_NEAR(
                std::remainder(sample.phaseDeg - std::arg(expected.s21) * 180 / std::numbers::pi,
                               360.0),
                0, 1e-9);
            EXPECT_NEAR(sample.zinOhm, std::abs(zin), 1e-12 * std::abs(zin));
            EXPECT_NEAR(sample.zinDeg, std::arg(zin) * 180 / std::numbers::pi, 1e-9);
            const double reflection = std::abs(expected.s11);
            if (reflection > 1e-3) { // a deep match is a difference of near-equal numbers
                EXPECT_NEAR(sample.s11Db, 20 * std::log10(reflection), 1e-9);
            }
            if (reflection < 1 - 1e-3) {
                EXPECT_NEAR(sample.vswr, (1 + reflection) / (1 - reflection), 1e-9 * sample.vswr);
            }
        }
    }
}

// Lossless: no power is lost, at either port, and the two ports' waves stay orthogonal.
TEST(LadderNetworkTest, LosslessLadderConservesPower) {
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> exponent(-1, 1);
    const auto around = [&](double value) { return value * std::pow(10.0, exponent(random)); };
    double worst = 0;
    for (int trial = 0; trial < 300; ++trial) {
        LadderNetwork network{around(50), around(50), {}};
        const int count = 1 + static_cast<int>(random() % 20);
        for (int i = 0; i < count; ++i) {
            const ElementKind kind = random() % 2 == 0 ? L : C;
            const Placement placement = random() % 2 == 0 ? Shunt : Series;
            network.elements.push_back({kind, placement, around(kind == L ? 8e-6 : 3e-9)});
        }
        for (const double f : GeometricSweep(1e4, 1e8, 3.1)) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " f " << f);
            const Scattering s = ScatteringAt(network, f);
            const double port1 = std::norm(s.s11) + std::norm(s.s21);
            const double port2 = std::norm(s.s22) + std::norm(s.s12);
            const double cross = std::abs(std::conj(s.s11) * s.s12 + std::conj(s.s21) * s.s22);
            EXPECT_NEAR(port1, 1, 1e-12);
            EXPECT_NEAR(port2, 1, 1e-12);
            EXPECT_LE(cross, 1e-12);
            worst = std::max({worst, std::abs(port1 - 1), std::abs(port2 - 1), cross});
        }
    }
    RecordProperty("worst_energy_error", testing::PrintToString(worst));
}

// Real parts dissipate: some of the power offered at either port is lost, never created, and
// the loss vanishes as the Q grows.
TEST(LadderNetworkTest, LossyLadderDissipates) {
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> exponent(-1, 1);
    std::uniform_real_distribution<double> logQ(0.5, 3);
    const auto around = [&](double value) { return value * std::pow(10.0, exponent(random)); };
    for (int trial = 0; trial < 200; ++trial) {
        LadderNetwork network{around(50), around(50), {}};
        const int count = 1 + static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) {
            const ElementKind kind = random() % 2 == 0 ? L : C;
            const Placement placement = random() % 2 == 0 ? Shunt : Series;
            const QLaw law = random() % 2 == 0 ? QLaw::ConstantQ : QLaw::ResistanceAtQFrequency;
            const PartLoss loss{std::pow(10.0, logQ(random)), law, around(1e6),
                                random() % 3 == 0 ? around(0.1) : 0.0};
            network.elements.push_back({kind, placement, around(kind == L ? 8e-6 : 3e-9), loss});
        }
        for (const double f : GeometricSweep(1e4, 1e8, 3.1)) {
            SCOPED_TRACE(testing::Message() << "trial " << trial << " f " << f);
            const Scattering s = ScatteringAt(network, f);
            EXPECT_LT(std::norm(s.s11) + std::norm(s.s21), 1);
            EXPECT_LT(std::norm(s.s22) + std::norm(s.s12), 1);
            EXPECT_EQ(s.s12, s.s21);
        }
        // Q a million times higher: a millionth of the losses, within the lossless identity.
        LadderNetwork nearlyIdeal = network;
        for (LadderElement& element : nearlyIdeal.elements) {
            element.loss.q *= 1e6;
            element.loss.seriesR /= 1e6;
        }
        for (const double f : {1e5, 1e6, 1e7}) {
            const Scattering s = ScatteringAt(nearlyIdeal, f);
            const double lost = 1 - std::norm(s.s11) - std::norm(s.s21);
            EXPECT_GT(lost, 0);
            EXPECT_LT(lost, 1e-3) << "trial " << trial << " f " << f;
        }
    }
}

// Q = |X| / R read back from the response of one series part between 50 ohm: Z = 100 / S21 - 100.
// A constant Q holds at every f; a resistance fixed at f_Q gives that Q there only, f / f_Q times
// it elsewhere for an inductor and f_Q / f times it for a capacitor.
TEST(LadderNetworkTest, QLawsSeenAtThePorts) {
    struct Row {
        const char* name;
        ElementKind kind;
        PartLoss loss;
        double qAt1MHz;  // the Q seen at 1 MHz
        double qAt10MHz; // and at 10 MHz
    };
    const Row rows[] = {
        {"inductor, constant Q", L, {40, QLaw::ConstantQ, 3e6, 0}, 40, 40},
        {"inductor, resistance fixed at 1 MHz",
         L,
         {40, QLaw::ResistanceAtQFrequency, 1e6, 0},
         40,
         400},
        {"capacitor, constant Q", C, {250, QLaw::ConstantQ, 0, 0}, 250, 250},
        {"capacitor, resistance fixed at 10 MHz",
         C,
         {250, QLaw::ResistanceAtQFrequency, 1e7, 0},
         2500,
         250},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const double value = row.kind == L ? 1e-6 : 1e-10;
        const LadderNetwork network{50, 50, {{row.kind, Series, value, row.loss}}};
        for (const auto& [f, q] : {std::pair{1e6, row.qAt1MHz}, std::pair{1e7, row.qAt10MHz}}) {
            const Cplx Z = 100.0 / ScatteringAt(network, f).s21 - 100.0;
            EXPECT_NEAR(std::abs(Z.imag()) / Z.real(), q, 1e-9 * q) << f;
        }
    }
    // A DC resistance or an ESR adds to the Q's resistance: 2 ohm on an inductor of Q 40.
    const LadderNetwork inductor{50, 50, {{L, Series, 1e-6, {40, QLaw::ConstantQ, 0, 2}}}};
    const Cplx Z = 100.0 / ScatteringAt(inductor, 1e6).s21 - 100.0;
    EXPECT_NEAR(Z.real(), Omega(1e6) * 1e-6 / 40 + 2, 1e-9);
}

// The group delay with losses is still the slope of the phase: the derivative of a loss
// resistance that follows the frequency is carried as well.
TEST(LadderNetworkTest, DelayWithLossesIsThePhaseSlope) {
    const PartLoss laws[] = {{15, QLaw::ConstantQ, 0, 0.2},
                             {15, QLaw::ResistanceAtQFrequency, 1e6, 0}};
    for (const PartLoss& loss : laws) {
        SCOPED_TRACE(loss.qLaw == QLaw::ConstantQ ? "constant Q" : "resistance fixed at f_Q");
        const LadderNetwork network{50,
                                    75,
                                    {{L, Shunt, 8e-6, loss},
                                     {C, Series, 1.6e-9, loss},
                                     {L, Shunt, 6e-6, loss},
                                     {C, Series, 2e-9, loss},
                                     {C, Shunt, 1e-10, loss}}};
        for (const double f : GeometricSweep(1e5, 1e8, 1.9)) {
            SCOPED_TRACE(f);
            const double h = f * 1e-6;
            const double slope = (NetworkSampleAt(network, f + h).phaseDeg -
                                  NetworkSampleAt(network, f - h).phaseDeg) /
                                 (2 * h) * (std::numbers::pi / 180) / (2 * std::numbers::pi);
            const double delay = NetworkSampleAt(network, f).groupDelay;
            EXPECT_NEAR(delay, -slope, 1e-5 * std::abs(delay) + 1e-18);
        }
    }
}

// One series capacitor between equal resistances R: S21 = 1 / (1 + X / (2 j R)) with
// X = 1 / (omega C), so |S21|^2 = 4 R^2 / (4 R^2 + X^2), |S11| = X / sqrt(X^2 + 4 R^2) and
// VSWR = (sqrt(X^2 + 4 R^2) + X)^2 / (4 R^2): closed forms without differences, to follow the
// level and the VSWR a thousand decades deep into the stop band.
TEST(LadderNetworkTest, SeriesCapacitorFromPassBandToDeepStopBand) {
    const double R = 50;
    const double capacitance = 1e-9;
    const LadderNetwork network{R, R, {{C, Series, capacitance}}};
    for (const double f : GeometricSweep(1e-290, 1e10, 1e3)) {
        SCOPED_TRACE(f);
        const double X = 1 / (Omega(f) * capacitance);
        const double hypot = std::hypot(X, 2 * R);
        const NetworkSample sample = NetworkSampleAt(network, f);
        EXPECT_NEAR(sample.s21Db, 20 * std::log10(2 * R / hypot), 1e-12 * (1 + std::log10(hypot)));
        EXPECT_NEAR(sample.s11Db, 20 * std::log10(X / hypot), 1e-9);
        const double vswr = std::pow((hypot + X) / (2 * R), 2);
        if (std::isfinite(vswr)) {
            EXPECT_NEAR(sample.vswr, vswr, 1e-12 * vswr);
        } else {
            EXPECT_TRUE(std::isnan(sample.vswr));
        }
        EXPECT_NEAR(sample.phaseDeg, std::atan2(X, 2 * R) * 180 / std::numbers::pi, 1e-12);
        // -d(phase)/d(omega) of atan(X / 2R) with dX/domega = -X / omega. Its forward-mode terms
        // overflow when X passes about 1e150: NaN there, never a wrong number.
        const double delay = 2 * R / (Omega(f) * (4 * R * R / X + X));
        if (X < 1e140) {
            EXPECT_NEAR(sample.groupDelay, delay, 1e-13 * delay);
        } else if (!std::isnan(sample.groupDelay)) {
            EXPECT_NEAR(sample.groupDelay, delay, 1e-13 * delay);
        }
    }
}

// The twentieth-order maximally flat high-pass (g_k = 2 sin((2k - 1) pi / 40), shunt L first),
// 50 ohm, 1 MHz, from DC-like frequencies to far above its corner: the phase is continuous, 90
// degrees per element at the bottom and 0 at the top, and the group delay is the slope of that
// phase.
TEST(LadderNetworkTest, PhaseAndDelayOfALongHighPassLadder) {
    const double R = 50;
    const double omegaC = Omega(1e6);
    LadderNetwork network{R, R, {}};
    for (int k = 1; k <= 20; ++k) {
        const double g = 2 * std::sin((2 * k - 1) * std::numbers::pi / 40);
        network.elements.push_back(k % 2 == 1 ? LadderElement{L, Shunt, R / (omegaC * g)}
                                              : LadderElement{C, Series, 1 / (omegaC * g * R)});
    }
    const std::vector<NetworkSample> curve =
        NetworkCurve(network, GeometricSweep(1e-1, 1e13, 1.005));
    EXPECT_NEAR(curve.front().phaseDeg, 90.0 * 20, 1e-3);
    EXPECT_NEAR(curve.back().phaseDeg, 0, 1e-3);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        ASSERT_LT(std::abs(curve[i].phaseDeg - curve[i - 1].phaseDeg), 30) << curve[i].f;
        ASSERT_TRUE(std::isfinite(curve[i].s21Db)) << curve[i].f;
    }
    for (const double f : GeometricSweep(1e4, 1e8, 1.7)) {
        SCOPED_TRACE(f);
        const double h = f * 1e-6;
        const double slope =
            (NetworkSampleAt(network, f + h).phaseDeg - NetworkSampleAt(network, f - h).phaseDeg) /
            (2 * h) * (std::numbers::pi / 180) / (2 * std::numbers::pi);
        const double delay = NetworkSampleAt(network, f).groupDelay;
        EXPECT_NEAR(delay, -slope, 1e-5 * std::abs(delay) + 1e-20);
    }
}

// The classic circuits are the general ladders of their elements, and evaluate to the same bits.
TEST(LadderNetworkTest, ClassicCircuitsAreInstances) {
    for (const int cells : {1, 2}) {
        SCOPED_TRACE(cells);
        const Ladder ladder{50, 8e-6, 1.6e-9, cells};
        const std::optional<LadderNetwork> network = ClassicLadderNetwork(ladder);
        ASSERT_TRUE(network);
        EXPECT_EQ(network->sourceR, 50);
        EXPECT_EQ(network->loadR, 50);
        ASSERT_EQ(network->elements.size(), cells == 1 ? 3U : 5U);
        for (std::size_t i = 0; i < network->elements.size(); ++i) {
            const LadderElement& element = network->elements[i];
            const bool inner = cells == 2 && i == 2;
            EXPECT_EQ(element.kind, i % 2 == 0 ? L : C);
            EXPECT_EQ(element.placement, i % 2 == 0 ? Shunt : Series);
            EXPECT_EQ(element.value, i % 2 == 1 ? 1.6e-9 : inner ? 4e-6 : 8e-6);
        }
        for (const double f : {1e5, 1e6, 1e7}) {
            EXPECT_EQ(VoltageTransfer(*network, f), LadderResponse(ladder, f));
            EXPECT_EQ(NetworkSampleAt(*network, f).phaseDeg, LadderSampleAt(ladder, f).phaseDeg);
        }
    }
    EXPECT_FALSE(ClassicLadderNetwork({50, 8e-6, 1.6e-9, 3}));
}

TEST(LadderNetworkTest, DesignatorsCountLadderPositions) {
    const LadderNetwork network{
        50, 50, {{L, Shunt, 1e-6}, {C, Series, 1e-9}, {L, Shunt, 1e-6}, {C, Series, 1e-9}}};
    const std::vector<std::string> expected = {"L1", "C2", "L3", "C4", ""};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(Designator(network, i), expected[i]) << i;
    }
}

// Every value the model cannot take: a sentence naming it, and NaN from every function.
TEST(LadderNetworkTest, WhatCannotBeEvaluatedIsNamedAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<LadderElement> good = {{L, Shunt, 8e-6}, {C, Series, 1.6e-9}};
    struct Row {
        const char* name;
        LadderNetwork network;
        double f;
        const char* problem; // nullptr: the network is sound, the frequency is not
    };
    const Row rows[] = {
        {"zero source resistance",
         {0, 50, good},
         1e6,
         "La resistenza del generatore deve essere un numero finito maggiore di zero."},
        {"negative load",
         {50, -50, good},
         1e6,
         "La resistenza di carico deve essere un numero finito maggiore di zero."},
        {"infinite load",
         {50, inf, good},
         1e6,
         "La resistenza di carico deve essere un numero finito maggiore di zero."},
        {"NaN source",
         {nan, 50, good},
         1e6,
         "La resistenza del generatore deve essere un numero finito maggiore di zero."},
        {"zero capacitor",
         {50, 50, {{L, Shunt, 8e-6}, {C, Series, 0}}},
         1e6,
         "Il valore di C2 deve essere un numero finito maggiore di zero."},
        {"negative inductor",
         {50, 50, {{L, Shunt, -8e-6}, {C, Series, 1e-9}}},
         1e6,
         "Il valore di L1 deve essere un numero finito maggiore di zero."},
        {"infinite capacitor",
         {50, 50, {{L, Shunt, 8e-6}, {C, Series, inf}}},
         1e6,
         "Il valore di C2 deve essere un numero finito maggiore di zero."},
        {"zero Q",
         {50, 50, {{L, Shunt, 8e-6, {0, QLaw::ConstantQ, 0, 0}}, {C, Series, 1.6e-9}}},
         1e6,
         "Il Q di L1 deve essere un numero maggiore di zero."},
        {"negative Q",
         {50, 50, {{L, Shunt, 8e-6}, {C, Series, 1.6e-9, {-10, QLaw::ConstantQ, 0, 0}}}},
         1e6,
         "Il Q di C2 deve essere un numero maggiore di zero."},
        {"NaN Q",
         {50, 50, {{L, Shunt, 8e-6, {nan, QLaw::ConstantQ, 0, 0}}, {C, Series, 1.6e-9}}},
         1e6,
         "Il Q di L1 deve essere un numero maggiore di zero."},
        {"no frequency for a resistance fixed at f_Q",
         {50,
          50,
          {{L, Shunt, 8e-6, {50, QLaw::ResistanceAtQFrequency, 0, 0}}, {C, Series, 1.6e-9}}},
         1e6,
         "La frequenza a cui è dato il Q di L1 deve essere un numero finito maggiore di zero."},
        {"infinite frequency for a resistance fixed at f_Q",
         {50,
          50,
          {{L, Shunt, 8e-6}, {C, Series, 1.6e-9, {50, QLaw::ResistanceAtQFrequency, inf, 0}}}},
         1e6,
         "La frequenza a cui è dato il Q di C2 deve essere un numero finito maggiore di zero."},
        {"negative DC resistance",
         {50, 50, {{L, Shunt, 8e-6, {kIdealQ, QLaw::ConstantQ, 0, -0.1}}, {C, Series, 1.6e-9}}},
         1e6,
         "La resistenza in continua di L1 deve essere un numero finito maggiore o uguale a zero."},
        {"infinite ESR",
         {50, 50, {{L, Shunt, 8e-6}, {C, Series, 1.6e-9, {kIdealQ, QLaw::ConstantQ, 0, inf}}}},
         1e6,
         "La ESR di C2 deve essere un numero finito maggiore o uguale a zero."},
        {"zero frequency", {50, 50, good}, 0, nullptr},
        {"negative frequency", {50, 50, good}, -1e6, nullptr},
        {"infinite frequency", {50, 50, good}, inf, nullptr},
        {"NaN frequency", {50, 50, good}, nan, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<std::string> problem = NetworkProblem(row.network);
        if (row.problem != nullptr) {
            EXPECT_EQ(problem.value_or("(none)"), row.problem);
        } else {
            EXPECT_FALSE(problem) << *problem;
        }
        const Scattering s = ScatteringAt(row.network, row.f);
        for (const Cplx value : {s.s11, s.s21, s.s12, s.s22, InputImpedance(row.network, row.f),
                                 VoltageTransfer(row.network, row.f)}) {
            EXPECT_TRUE(std::isnan(value.real()) && std::isnan(value.imag()));
        }
        const NetworkSample sample = NetworkSampleAt(row.network, row.f);
        for (const double value : {sample.s21Db, sample.phaseDeg, sample.groupDelay, sample.s11Db,
                                   sample.vswr, sample.zinOhm, sample.zinDeg}) {
            EXPECT_TRUE(std::isnan(value));
        }
    }
}

// Values at the ends of the double range give finite numbers or NaN, never an infinity.
TEST(LadderNetworkTest, ExtremeValuesGiveFiniteOrNaN) {
    const LadderNetwork networks[] = {
        {50, 50, {{L, Shunt, 1e300}, {C, Series, 1e-300}, {L, Shunt, 5e-324}}},
        {1e300, 1e-300, {{C, Series, 1e300}, {L, Series, 1e-300}}},
        {5e-324, 1e300, {{C, Shunt, 1e300}, {L, Shunt, 1e-300}}},
    };
    for (const LadderNetwork& network : networks) {
        for (const double f : {5e-324, 1e-300, 1.0, 1e6, 1e300, 1.7e308}) {
            SCOPED_TRACE(testing::Message() << network.sourceR << " f " << f);
            const NetworkSample sample = NetworkSampleAt(network, f);
            for (const double value : {sample.s21Db, sample.phaseDeg, sample.groupDelay,
                                       sample.s11Db, sample.vswr, sample.zinOhm, sample.zinDeg}) {
                EXPECT_FALSE(std::isinf(value));
            }
        }
    }
}

} // namespace
} // namespace lchp
