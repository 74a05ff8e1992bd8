#include "tolerance/trial_response.h"

#include <cmath>
#include <numbers>

namespace lchp {

namespace {

// Where the walk scales V and I down by a power of two, which keeps every bit of their ratio.
constexpr double kScaleAbove = 0x1p500;
constexpr double kScale = 0x1p-500;
// 10 log10(2^1000): the dB one scaling takes from |V + RS I|^2.
const double kScaleDb = 1000 * 10 * std::log10(2.0);

struct Wave {
    double vr, vi, ir, ii;
};

} // namespace

TrialResponse::TrialResponse(std::span<const double> frequencies)
    : frequencies_(frequencies.begin(), frequencies.end()) {
    omega_.reserve(frequencies.size());
    inverseOmega_.reserve(frequencies.size());
    for (const double f : frequencies) {
        const double omega = 2 * std::numbers::pi * f;
        omega_.push_back(omega);
        inverseOmega_.push_back(1 / omega);
    }
}

void TrialResponse::Evaluate(const LadderNetwork& network, std::span<double> s21Db,
                             std::span<double> s11Db) {
    parts_.clear();
    for (auto element = network.elements.rbegin(); element != network.elements.rend(); ++element) {
        const bool inductor = element->kind == ElementKind::Inductor;
        const bool series = element->placement == Placement::Series;
        const PartLoss& loss = element->loss;
        Part part{series, IsIdeal(loss), inductor == series, 1.0, 0.0, loss.seriesR, 0.0, inductor};
        if (part.ideal) {
            // jwL and jwC grow with omega; 1 / (jwL) = -j / (wL) and 1 / (jwC) = -j / (wC).
            part.sign = part.timesOmega ? 1.0 : -1.0;
            part.coefficient = part.timesOmega ? element->value : 1 / element->value;
        } else {
            // The impedance: jwL for an inductor, -j / (wC) for a capacitor.
            part.timesOmega = inductor;
            part.sign = inductor ? 1.0 : -1.0;
            part.coefficient = inductor ? element->value : 1 / element->value;
            if (loss.q != kIdealQ) {
                if (loss.qLaw == QLaw::ConstantQ) {
                    part.resistanceSlope =
                        inductor ? element->value / loss.q : 1 / (element->value * loss.q);
                } else {
                    part.resistance = LossResistanceAt(inductor, element->value, loss,
                                                       2 * std::numbers::pi * loss.qFrequencyHz)
                                          .ohm;
                }
            }
        }
        parts_.push_back(part);
    }
    const double RS = network.sourceR;
    const double offsetDb = 10 * std::log10(4 * RS / network.loadR);
    for (std::size_t k = 0; k < omega_.size(); ++k) {
        const double omega = omega_[k];
        const double inverse = inverseOmega_[k];
        Wave w{1, 0, 1 / network.loadR, 0};
        int scalings = 0;
        for (const Part& part : parts_) {
            double re;
            double im;
            const double x = part.coefficient * (part.timesOmega ? omega : inverse);
            if (part.ideal) {
                re = 0;
                im = part.sign * x;
            } else {
                // Z = R + jX; a shunt part's admittance is conj(Z) / |Z|^2.
                const double r =
                    part.resistance + part.resistanceSlope * (part.inductor ? omega : inverse);
                const double xs = part.sign * x;
                if (part.series) {
                    re = r;
                    im = xs;
                } else {
                    const double norm = r * r + xs * xs;
                    re = r / norm;
                    im = -xs / norm;
                }
            }
            if (part.series) {
                w.vr += re * w.ir - im * w.ii;
                w.vi += re * w.ii + im * w.ir;
            } else {
                w.ir += re * w.vr - im * w.vi;
                w.ii += re * w.vi + im * w.vr;
            }
            if (std::abs(w.vr) + std::abs(w.vi) > kScaleAbove) {
                w = {w.vr * kScale, w.vi * kScale, w.ir * kScale, w.ii * kScale};
                ++scalings;
            }
        }
        const double sr = w.vr + RS * w.ir;
        const double si = w.vi + RS * w.ii;
        const double rr = w.vr - RS * w.ir;
        const double ri = w.vi - RS * w.ii;
        const double source = sr * sr + si * si;
        const double reflected = rr * rr + ri * ri;
        if (!std::isfinite(source) || !std::isfinite(reflected) || source == 0) {
            const NetworkSample sample = NetworkSampleAt(network, frequencies_[k]);
            s21Db[k] = sample.s21Db;
            s11Db[k] = std::isnan(sample.s11Db) ? kS11FloorDb : std::max(sample.s11Db, kS11FloorDb);
            continue;
        }
        const double sourceDb = 10 * std::log10(source);
        s21Db[k] = offsetDb - sourceDb - scalings * kScaleDb;
        s11Db[k] = reflected == 0 ? kS11FloorDb
                                  : std::max(10 * std::log10(reflected) - sourceDb, kS11FloorDb);
    }
}

} // namespace lchp
