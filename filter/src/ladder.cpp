#include "filter/ladder.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace lchp {

namespace {

using Cplx = std::complex<double>;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// A complex value with its derivative with respect to omega, carried together so that the group
// delay comes out of the same evaluation as the response.
struct Dual {
    Cplx v;
    Cplx d;
};

Dual operator+(Dual a, Dual b) {
    return {a.v + b.v, a.d + b.d};
}
Dual operator*(Dual a, Dual b) {
    return {a.v * b.v, a.d * b.v + a.v * b.d};
}
Dual operator/(Dual a, Dual b) {
    const Cplx q = a.v / b.v;
    return {q, (a.d - q * b.d) / b.v};
}

// 1 / (j omega X): the admittance of an inductor X = L or the impedance of a capacitor X = C.
// Its derivative is -value / omega.
Dual InverseReactance(double omega, double X) {
    const Cplx value = 1.0 / Cplx(0, omega * X);
    return {value, -value / omega};
}

// The voltage ratios across the sections from source to load, whose product is the response.
struct Sections {
    Dual ratio[3];
    int count;
};

// Walks from the load to the source, keeping the admittance Y seen at each node. A series
// capacitor (impedance z) in front of Y passes 1 / (1 + z Y) of its input voltage and shows the
// admittance Y / (1 + z Y) in front of it; the source resistance passes 1 / (1 + R Y).
Sections LadderSections(const Ladder& ladder, double omega) {
    const Dual one{1.0, 0.0};
    const Dual yL = InverseReactance(omega, ladder.L);
    const Dual zC = InverseReactance(omega, ladder.C);
    Sections sections{{}, 0};
    Dual Y = Dual{1 / ladder.R, 0.0} + yL;
    for (int cell = ladder.cells; cell > 0; --cell) {
        const Dual ratio = one / (one + zC * Y);
        sections.ratio[sections.count++] = ratio;
        Y = Y * ratio + (cell > 1 ? yL + yL : yL); // the inner shunt is L / 2
    }
    sections.ratio[sections.count++] = one / (one + Dual{ladder.R, 0.0} * Y);
    return sections;
}

bool Computable(const Ladder& ladder, double f) {
    const bool nonZero = ladder.R != 0 && ladder.L != 0 && ladder.C != 0;
    const bool finite =
        std::isfinite(ladder.R) && std::isfinite(ladder.L) && std::isfinite(ladder.C);
    return (ladder.cells == 1 || ladder.cells == 2) && nonZero && finite && std::isfinite(f) &&
           f > 0;
}

double FiniteOrNaN(double value) {
    return std::isfinite(value) ? value : kNaN;
}

} // namespace

std::complex<double> LadderResponse(const Ladder& ladder, double f) {
    if (!Computable(ladder, f)) {
        return {kNaN, kNaN};
    }
    const Sections sections = LadderSections(ladder, 2 * std::numbers::pi * f);
    Cplx H = 1.0;
    for (int k = 0; k < sections.count; ++k) {
        H *= sections.ratio[k].v;
    }
    return H;
}

LadderSample LadderSampleAt(const Ladder& ladder, double f) {
    if (!Computable(ladder, f)) {
        return {f, kNaN, kNaN, kNaN};
    }
    const Sections sections = LadderSections(ladder, 2 * std::numbers::pi * f);
    double levelDb = 0;
    double phaseRad = 0;
    double groupDelay = 0;
    for (int k = 0; k < sections.count; ++k) {
        const Dual& ratio = sections.ratio[k];
        levelDb += 20 * std::log10(std::abs(ratio.v));
        phaseRad += std::arg(ratio.v);
        groupDelay -= (ratio.d / ratio.v).imag(); // d arg(ratio) / d omega
    }
    return {f, FiniteOrNaN(levelDb), FiniteOrNaN(phaseRad * kDegreesPerRadian),
            FiniteOrNaN(groupDelay)};
}

std::vector<LadderSample> LadderCurve(const Ladder& ladder, std::span<const double> frequencies) {
    std::vector<LadderSample> curve;
    curve.reserve(frequencies.size());
    for (const double f : frequencies) {
        curve.push_back(LadderSampleAt(ladder, f));
    }
    return curve;
}

} // namespace lchp
