#include "filter/ladder_network.h"

#include "ladder_walk.h"

#include <cmath>
#include <numbers>

namespace lchp {

namespace {

using walk::Cplx;
using walk::kNaN;

const Cplx kNaNComplex{kNaN, kNaN};

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// Infinity is the ideal part's Q.
bool SoundQ(double q) {
    return q > 0;
}

bool SoundSeriesR(double ohm) {
    return std::isfinite(ohm) && ohm >= 0;
}

bool NeedsQFrequency(const PartLoss& loss) {
    return loss.q != kIdealQ && loss.qLaw == QLaw::ResistanceAtQFrequency;
}

bool SoundLoss(const PartLoss& loss) {
    return SoundQ(loss.q) && SoundSeriesR(loss.seriesR) &&
           (!NeedsQFrequency(loss) || PositiveFinite(loss.qFrequencyHz));
}

bool Computable(const LadderNetwork& network, double f) {
    if (!PositiveFinite(network.sourceR) || !PositiveFinite(network.loadR) || !PositiveFinite(f)) {
        return false;
    }
    for (const LadderElement& element : network.elements) {
        if (!PositiveFinite(element.value) || !SoundLoss(element.loss)) {
            return false;
        }
    }
    return true;
}

// The sentence for the first unsound part of an element's loss.
std::optional<std::string> LossProblem(const LadderNetwork& network, std::size_t index) {
    const LadderElement& element = network.elements[index];
    const std::string name = Designator(network, index);
    if (!SoundQ(element.loss.q)) {
        return "Il Q di " + name + " deve essere un numero maggiore di zero.";
    }
    if (NeedsQFrequency(element.loss) && !PositiveFinite(element.loss.qFrequencyHz)) {
        return "La frequenza a cui è dato il Q di " + name +
               " deve essere un numero finito maggiore di zero.";
    }
    if (!SoundSeriesR(element.loss.seriesR)) {
        const bool inductor = element.kind == ElementKind::Inductor;
        return std::string(inductor ? "La resistenza in continua di " : "La ESR di ") + name +
               " deve essere un numero finito maggiore o uguale a zero.";
    }
    return std::nullopt;
}

double Omega(double f) {
    return 2 * std::numbers::pi * f;
}

// The reflection at a port of reference resistance R in front of the admittance Y.
Cplx Reflection(double R, Cplx Y) {
    const Cplx RY = R * Y;
    return (1.0 - RY) / (1.0 + RY);
}

// 20 log10 (2 sqrt(sourceR / loadR)): S21 over V_load / V_source, in dB. Exactly 20 log10 2 for
// equal resistances.
double TransducerOffsetDb(const LadderNetwork& network) {
    return 20 * std::log10(2.0) + 10 * (std::log10(network.sourceR) - std::log10(network.loadR));
}

// (1 + |S11|) / (1 - |S11|); for a large |S11| the lossless ladder's 1 - |S11|^2 = |S21|^2 keeps
// the difference from cancelling. With losses |S11| may round to 1 or just above deep in the
// stop band: NaN there rather than an infinite or negative ratio.
double Vswr(double s11Magnitude, double s21Db, bool lossless) {
    if (s11Magnitude <= 0.5 || !lossless) {
        return s11Magnitude < 1 ? (1 + s11Magnitude) / (1 - s11Magnitude) : kNaN;
    }
    const double s21Squared = std::pow(10.0, s21Db / 10);
    return walk::FiniteOrNaN((1 + s11Magnitude) * (1 + s11Magnitude) / s21Squared);
}

double FiniteDb(double magnitude) {
    return walk::FiniteOrNaN(20 * std::log10(magnitude));
}

} // namespace

std::optional<std::string> NetworkProblem(const LadderNetwork& network) {
    constexpr const char* kRule = " deve essere un numero finito maggiore di zero.";
    if (!PositiveFinite(network.sourceR)) {
        return std::string("La resistenza del generatore") + kRule;
    }
    if (!PositiveFinite(network.loadR)) {
        return std::string("La resistenza di carico") + kRule;
    }
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        if (!PositiveFinite(network.elements[i].value)) {
            return "Il valore di " + Designator(network, i) + kRule;
        }
        if (auto problem = LossProblem(network, i)) {
            return problem;
        }
    }
    return std::nullopt;
}

bool IsLossless(const LadderNetwork& network) {
    for (const LadderElement& element : network.elements) {
        if (!IsIdeal(element.loss)) {
            return false;
        }
    }
    return true;
}

LadderNetwork IdealNetwork(LadderNetwork network) {
    for (LadderElement& element : network.elements) {
        element.loss = PartLoss{};
    }
    return network;
}

Scattering ScatteringAt(const LadderNetwork& network, double f) {
    if (!Computable(network, f)) {
        return {kNaNComplex, kNaNComplex, kNaNComplex, kNaNComplex};
    }
    const double omega = Omega(f);
    const walk::Transfer transfer =
        walk::TransferOf(network.sourceR, network.loadR, network.elements, omega);
    const Cplx s21 = 2 * std::sqrt(network.sourceR) / std::sqrt(network.loadR) * transfer.H;
    const walk::Dual outputAdmittance =
        walk::WalkTowardsFarEnd(network.sourceR, network.elements.begin(), network.elements.end(),
                                omega, [](const walk::Dual&) {});
    return {Reflection(network.sourceR, transfer.inputAdmittance.v), s21, s21,
            Reflection(network.loadR, outputAdmittance.v)};
}

std::complex<double> InputImpedance(const LadderNetwork& network, double f) {
    if (!Computable(network, f)) {
        return kNaNComplex;
    }
    const walk::Dual Y =
        walk::WalkFromLoad(network.loadR, network.elements, Omega(f), [](const walk::Dual&) {});
    return 1.0 / Y.v;
}

std::string Designator(const LadderNetwork& network, std::size_t index) {
    if (index >= network.elements.size()) {
        return {};
    }
    const bool inductor = network.elements[index].kind == ElementKind::Inductor;
    return (inductor ? "L" : "C") + std::to_string(index + 1);
}

std::complex<double> VoltageTransfer(const LadderNetwork& network, double f) {
    if (!Computable(network, f)) {
        return kNaNComplex;
    }
    return walk::TransferOf(network.sourceR, network.loadR, network.elements, Omega(f)).H;
}

NetworkSample NetworkSampleAt(const LadderNetwork& network, double f) {
    if (!Computable(network, f)) {
        return {f, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    }
    const walk::TransferSample transfer =
        walk::TransferSampleOf(network.sourceR, network.loadR, network.elements, Omega(f));
    const Cplx Y = transfer.inputAdmittance.v;
    const double s21Db = walk::FiniteOrNaN(transfer.levelDb + TransducerOffsetDb(network));
    const double s11Magnitude = std::abs(Reflection(network.sourceR, Y));
    return {f,
            s21Db,
            transfer.phaseDeg,
            transfer.groupDelay,
            FiniteDb(s11Magnitude),
            Vswr(s11Magnitude, s21Db, IsLossless(network)),
            walk::FiniteOrNaN(1 / std::abs(Y)),
            walk::FiniteOrNaN(-std::arg(Y) * walk::kDegreesPerRadian)};
}

std::vector<NetworkSample> NetworkCurve(const LadderNetwork& network,
                                        std::span<const double> frequencies) {
    std::vector<NetworkSample> curve;
    curve.reserve(frequencies.size());
    for (const double f : frequencies) {
        curve.push_back(NetworkSampleAt(network, f));
    }
    return curve;
}

} // namespace lchp
