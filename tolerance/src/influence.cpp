#include "tolerance/influence.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <tuple>

namespace lchp {

namespace {

using Cplx = std::complex<double>;

const double kDbPerNeper = 20 / std::numbers::ln10;

// An element's impedance and its derivative with respect to ln of its value (ofValue) or to
// ln omega.
struct Impedance {
    Cplx z;
    Cplx dz;
};

Impedance ImpedanceOf(const LadderElement& element, double omega, bool ofValue) {
    const bool inductor = element.kind == ElementKind::Inductor;
    const double X = inductor ? omega * element.value : -1 / (omega * element.value);
    PartLoss qOnly = element.loss;
    qOnly.seriesR = 0;
    const double fromQ = LossResistanceAt(inductor, element.value, qOnly, omega).ohm;
    // X and the Q's resistance go as the value (inductor) or its inverse (capacitor); with omega
    // X does the same, and so does the Q's resistance under a constant Q.
    const bool resistanceFollows =
        ofValue || (element.loss.q != kIdealQ && element.loss.qLaw == QLaw::ConstantQ);
    const double sign = inductor ? 1 : -1;
    return {Cplx(element.loss.seriesR + fromQ, X),
            Cplx(resistanceFollows ? sign * fromQ : 0, sign * X)};
}

double ToleranceOf(const LadderElement& element, const Tolerances& tolerances) {
    return TolerancePercentFor(element.kind, tolerances);
}

} // namespace

LevelDerivatives LevelDerivativesAt(const LadderNetwork& network, double f, std::size_t element) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    if (NetworkProblem(network) || !std::isfinite(f) || !(f > 0)) {
        return {kNaN, kNaN};
    }
    const double omega = 2 * std::numbers::pi * f;
    const bool ofOmega = element >= network.elements.size();
    Cplx V = 1;
    Cplx I = 1 / network.loadR;
    Cplx dV = 0;
    Cplx dI = 0;
    for (std::size_t i = network.elements.size(); i-- > 0;) {
        const LadderElement& part = network.elements[i];
        const Impedance impedance = ImpedanceOf(part, omega, !ofOmega);
        const Cplx dz = ofOmega || i == element ? impedance.dz : Cplx(0);
        if (part.placement == Placement::Series) {
            dV += dz * I + impedance.z * dI;
            V += impedance.z * I;
        } else {
            const Cplx y = 1.0 / impedance.z;
            const Cplx dy = -y * y * dz;
            dI += dy * V + y * dV;
            I += y * V;
        }
    }
    const double RS = network.sourceR;
    const Cplx source = V + RS * I;
    const Cplx dSource = dV + RS * dI;
    const Cplx reflected = V - RS * I;
    const Cplx dReflected = dV - RS * dI;
    return {-kDbPerNeper * (dSource / source).real(),
            kDbPerNeper * (dReflected / reflected - dSource / source).real()};
}

std::optional<std::vector<PartInfluence>>
RankByInfluence(const LadderNetwork& network, PassBand band, const Tolerances& tolerances) {
    if (TolerancesProblem(tolerances)) {
        return std::nullopt;
    }
    const std::optional<NetworkFigures> figures = ComputeNetworkFigures(network, band);
    if (!figures || !figures->minus3dBHz) {
        return std::nullopt;
    }
    const double f3 = *figures->minus3dBHz;
    const double slope = LevelDerivativesAt(network, f3, network.elements.size()).s21Db;
    std::vector<PartInfluence> ranking;
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        PartInfluence influence;
        influence.element = i;
        influence.cutoffPercentPerPercent = -LevelDerivativesAt(network, f3, i).s21Db / slope;
        influence.returnLossDbPerPercent =
            -LevelDerivativesAt(network, figures->worstReturnLossHz, i).s11Db / 100;
        const double tolerance = ToleranceOf(network.elements[i], tolerances);
        influence.cutoffSpreadPercent = std::abs(influence.cutoffPercentPerPercent) * tolerance;
        influence.returnLossSpreadDb = std::abs(influence.returnLossDbPerPercent) * tolerance;
        ranking.push_back(influence);
    }
    std::sort(ranking.begin(), ranking.end(), [](const PartInfluence& a, const PartInfluence& b) {
        const auto key = [](const PartInfluence& p) {
            return std::tuple(-p.cutoffSpreadPercent, -p.returnLossSpreadDb,
                              -std::abs(p.cutoffPercentPerPercent),
                              -std::abs(p.returnLossDbPerPercent), p.element);
        };
        return key(a) < key(b);
    });
    return ranking;
}

} // namespace lchp
