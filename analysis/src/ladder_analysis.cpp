#include "analysis/ladder_analysis.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lchp {

namespace {

constexpr int kSamplesPerBand = 4000;
// How far from its edge a band that goes on is walked, as a ratio.
constexpr double kBandReach = 1e4;

// Frequencies from edge towards far (either side of it), dense at the edge: edge (far / edge)^(t^2)
// for t evenly spaced from 0 to 1.
std::vector<double> WalkFrom(double edge, double far) {
    std::vector<double> f;
    f.reserve(kSamplesPerBand + 1);
    const double logRatio = std::log(far / edge);
    for (int i = 0; i <= kSamplesPerBand; ++i) {
        const double t = static_cast<double>(i) / kSamplesPerBand;
        f.push_back(edge * std::exp(logRatio * t * t));
    }
    f.back() = far;
    return f;
}

std::vector<double> BandFrequencies(const MaskLimit& limit) {
    if (limit.floor) {
        const double far = std::isfinite(limit.highHz) ? limit.highHz : limit.lowHz * kBandReach;
        return WalkFrom(limit.lowHz, far);
    }
    const double far = limit.lowHz > 0 ? limit.lowHz : limit.highHz / kBandReach;
    return WalkFrom(limit.highHz, far);
}

bool Usable(const MaskLimit& limit) {
    const bool edgesOk =
        limit.floor ? std::isfinite(limit.lowHz) && limit.lowHz > 0 && limit.highHz > limit.lowHz
                    : std::isfinite(limit.highHz) && limit.highHz > 0 && limit.lowHz >= 0 &&
                          limit.lowHz < limit.highHz;
    return edgesOk && std::isfinite(limit.levelDb);
}

} // namespace

MaskVerdict CheckMask(const LadderNetwork& network, const std::vector<MaskLimit>& mask) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    MaskVerdict verdict;
    if (mask.empty() || NetworkProblem(network)) {
        return {false, kNaN, 0};
    }
    double worst = std::numeric_limits<double>::infinity();
    for (const MaskLimit& limit : mask) {
        if (!Usable(limit)) {
            return {false, kNaN, 0};
        }
        const std::vector<double> frequencies = BandFrequencies(limit);
        for (const NetworkSample& sample : NetworkCurve(network, frequencies)) {
            if (std::isnan(sample.s21Db)) {
                return {false, kNaN, 0};
            }
            const double margin =
                limit.floor ? sample.s21Db - limit.levelDb : limit.levelDb - sample.s21Db;
            if (margin < worst) {
                worst = margin;
                verdict.worstHz = sample.f;
            }
        }
    }
    verdict.worstMarginDb = worst;
    verdict.met = worst >= -kMaskToleranceDb;
    return verdict;
}

std::string MaskVerdictText(const std::string& who, const MaskVerdict& verdict, bool hasMask) {
    std::string text = who + ": ";
    if (!hasMask) {
        return text + "nessun requisito da verificare";
    }
    if (std::isnan(verdict.worstMarginDb)) {
        return text + "requisiti non verificabili (livello non calcolabile)";
    }
    const std::string where = EngineeringText(verdict.worstHz, "Hz");
    if (verdict.met) {
        // Inside by rounding only reads as 0,00, never as -0,00.
        const double margin = std::max(verdict.worstMarginDb, 0.0);
        return text + "requisiti rispettati, margine minimo " + FixedText(margin, 2, kMinusSign) +
               " dB a " + where;
    }
    return text + "requisiti NON rispettati, " + FixedText(-verdict.worstMarginDb, 2, kMinusSign) +
           " dB oltre il limite a " + where;
}

} // namespace lchp
