#pragma once

// The section walk both ladder models share: private to the filter library.

#include "filter/ladder_network.h"

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <span>

namespace lchp::walk {

using Cplx = std::complex<double>;

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kDegreesPerRadian = 180 / std::numbers::pi;

// A complex value with its derivative with respect to omega, carried together so that the group
// delay comes out of the same evaluation as the response.
struct Dual {
    Cplx v;
    Cplx d;
};

inline Dual operator+(Dual a, Dual b) {
    return {a.v + b.v, a.d + b.d};
}
inline Dual operator*(Dual a, Dual b) {
    return {a.v * b.v, a.d * b.v + a.v * b.d};
}
inline Dual operator/(Dual a, Dual b) {
    const Cplx q = a.v / b.v;
    return {q, (a.d - q * b.d) / b.v};
}

// 1 / (j omega X): the admittance of an inductor X = L or the impedance of a capacitor X = C.
// Its derivative is -value / omega. Where x = omega X and 1 / x are normal numbers, 1 / (j x)
// is (0, -1 / x) to the last bit (the sign of the zero real part aside, which no sum here can
// see), and much faster than a complex division; at the ends of the range the division decides.
inline Dual InverseReactance(double omega, double X) {
    const double x = omega * X;
    const double inverse = -1.0 / x;
    const Cplx value =
        std::isnormal(x) && std::isnormal(inverse) ? Cplx(0.0, inverse) : 1.0 / Cplx(0, x);
    return {value, -value / omega};
}

// j omega X: the impedance of an inductor X = L or the admittance of a capacitor X = C.
inline Dual Reactance(double omega, double X) {
    return {Cplx(0, omega * X), Cplx(0, X)};
}

// The impedance of a series element, or the admittance of a shunt one, for a part with losses:
// its loss resistance in series with its reactance.
inline Dual LossyImmittance(const LadderElement& element, double omega) {
    const bool inductor = element.kind == ElementKind::Inductor;
    const LossResistance resistance =
        LossResistanceAt(inductor, element.value, element.loss, omega);
    const Dual reactance =
        inductor ? Reactance(omega, element.value) : InverseReactance(omega, element.value);
    const Dual impedance = Dual{resistance.ohm, resistance.perOmega} + reactance;
    return element.placement == Placement::Series ? impedance : Dual{1.0, 0.0} / impedance;
}

// The impedance of a series element, or the admittance of a shunt one.
inline Dual Immittance(const LadderElement& element, double omega) {
    if (!IsIdeal(element.loss)) {
        return LossyImmittance(element, omega);
    }
    const bool inductor = element.kind == ElementKind::Inductor;
    const bool series = element.placement == Placement::Series;
    return inductor == series ? Reactance(omega, element.value)
                              : InverseReactance(omega, element.value);
}

// A real constant as a Dual (derivative 0) or as a plain complex value.
template <typename Number> Number Constant(double value);
template <> inline Dual Constant<Dual>(double value) {
    return {value, 0.0};
}
template <> inline Cplx Constant<Cplx>(double value) {
    return {value, 0.0};
}

// The immittance as a Dual, or its value alone.
template <typename Number> Number ImmittanceAs(const LadderElement& element, double omega);
template <> inline Dual ImmittanceAs<Dual>(const LadderElement& element, double omega) {
    return Immittance(element, omega);
}
template <> inline Cplx ImmittanceAs<Cplx>(const LadderElement& element, double omega) {
    return Immittance(element, omega).v;
}

// Walks the elements from the end terminated by endR towards the other end, keeping the
// admittance Y seen at each node, and returns the admittance seen at the far end (without the far
// end's resistance). [first, last) gives the elements in walk order, nearest the terminated end
// first. A shunt element adds its admittance; a series element of impedance z in front of Y passes
// 1 / (1 + z Y) of its input voltage and shows Y / (1 + z Y) in front of it: onRatio gets each
// such voltage ratio in walk order. Number is Dual, or Cplx for the values alone: a Dual's value
// is worked out by the same operations as a Cplx, so both walks give the same value bits.
template <typename Number = Dual, typename Iterator, typename OnRatio>
Number WalkTowardsFarEnd(double endR, Iterator first, Iterator last, double omega,
                         OnRatio&& onRatio) {
    const Number one = Constant<Number>(1.0);
    Number Y = Constant<Number>(1 / endR);
    for (; first != last; ++first) {
        const LadderElement& element = *first;
        const Number immittance = ImmittanceAs<Number>(element, omega);
        if (element.placement == Placement::Shunt) {
            Y = Y + immittance;
        } else {
            const Number ratio = one / (one + immittance * Y);
            onRatio(ratio);
            Y = Y * ratio;
        }
    }
    return Y;
}

// The walk from the load to the source over elements given source to load.
template <typename Number = Dual, typename OnRatio>
Number WalkFromLoad(double loadR, std::span<const LadderElement> elements, double omega,
                    OnRatio&& onRatio) {
    return WalkTowardsFarEnd<Number>(loadR, elements.rbegin(), elements.rend(), omega, onRatio);
}

// The voltage ratio across the source resistance R in front of the input admittance Y.
template <typename Number> Number SourceRatio(double R, Number Y) {
    const Number one = Constant<Number>(1.0);
    return one / (one + Constant<Number>(R) * Y);
}

// V_load / V_source and the input admittance, where V_source is the source's open-circuit
// voltage. No check of the values: callers decide what is computable.
struct Transfer {
    Cplx H;
    Dual inputAdmittance;
};

inline Transfer TransferOf(double sourceR, double loadR, std::span<const LadderElement> elements,
                           double omega) {
    Cplx H = 1.0;
    const Dual Y = WalkFromLoad(loadR, elements, omega, [&H](const Dual& ratio) { H *= ratio.v; });
    H *= SourceRatio(sourceR, Y).v;
    return {H, Y};
}

// Level, continuous phase and group delay of V_load / V_source, each the sum over the sections'
// voltage ratios (see LadderSampleAt), plus the input admittance.
struct TransferSample {
    double levelDb;    // dB, NaN where not finite
    double phaseDeg;   // degrees, NaN where not finite
    double groupDelay; // s, NaN where not finite
    Dual inputAdmittance;
};

inline double FiniteOrNaN(double value) {
    return std::isfinite(value) ? value : kNaN;
}

// The level alone (dB, NaN where not finite), TransferSampleOf's to the last bit without the
// phase, the delay and the derivatives they need.
inline double TransferLevelDbOf(double sourceR, double loadR,
                                std::span<const LadderElement> elements, double omega) {
    double levelDb = 0;
    const auto accumulate = [&levelDb](const Cplx& ratio) {
        levelDb += 20 * std::log10(std::abs(ratio));
    };
    const Cplx Y = WalkFromLoad<Cplx>(loadR, elements, omega, accumulate);
    accumulate(SourceRatio(sourceR, Y));
    return FiniteOrNaN(levelDb);
}

inline TransferSample TransferSampleOf(double sourceR, double loadR,
                                       std::span<const LadderElement> elements, double omega) {
    double levelDb = 0;
    double phaseRad = 0;
    double groupDelay = 0;
    const auto accumulate = [&](const Dual& ratio) {
        levelDb += 20 * std::log10(std::abs(ratio.v));
        phaseRad += std::arg(ratio.v);
        groupDelay -= (ratio.d / ratio.v).imag(); // d arg(ratio) / d omega
    };
    const Dual Y = WalkFromLoad(loadR, elements, omega, accumulate);
    accumulate(SourceRatio(sourceR, Y));
    return {FiniteOrNaN(levelDb), FiniteOrNaN(phaseRad * kDegreesPerRadian),
            FiniteOrNaN(groupDelay), Y};
}

} // namespace lchp::walk
