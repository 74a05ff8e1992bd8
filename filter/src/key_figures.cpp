#include "filter/key_figures.h"

#include "filter/cell_response.h"
#include "filter/level_phase.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lchp {

namespace {

// Half the power the matched ladder tends to as f grows: 20 log10(1/2) + 10 log10(1/2).
const double kCutoffLevelDb = 30 * std::log10(0.5);

constexpr double kCutoffSearchTop = 100;     // times Fo
constexpr double kCutoffSearchBottom = 1e-3; // times Fo
constexpr int kCutoffStepsPerDecade = 400;   // coarse scan before the bisection
constexpr int kRippleStepsPerDecade = 4000;  // scan of the pass band for its extremes
constexpr double kBisectionRelativeWidth = 1e-13;

std::optional<double> Finite(double value) {
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Apart, so that frequencies near the top of the double range do not overflow.
double GeometricMean(double a, double b) {
    return std::sqrt(a) * std::sqrt(b);
}

// The crossing of the cut-off level between a frequency below it (low) and one at or above it
// (high), by bisection in log f.
double BisectCutoff(const Ladder& ladder, double low, double high) {
    for (int i = 0; i < 200 && high - low > kBisectionRelativeWidth * high; ++i) {
        const double middle = GeometricMean(low, high);
        if (LadderLevelDbAt(ladder, middle) < kCutoffLevelDb) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return GeometricMean(low, high);
}

std::optional<double> CutoffFrequency(const Ladder& ladder, double Fo) {
    const double top = kCutoffSearchTop * Fo;
    const double ratio = std::pow(10.0, -1.0 / kCutoffStepsPerDecade);
    double above = top;
    double level = LadderLevelDbAt(ladder, above);
    if (!(level >= kCutoffLevelDb)) { // NaN included
        return std::nullopt;
    }
    const int steps = static_cast<int>(
        std::lround(std::log10(kCutoffSearchTop / kCutoffSearchBottom) * kCutoffStepsPerDecade));
    for (int step = 1; step <= steps; ++step) {
        const double f = top * std::pow(ratio, step);
        level = LadderLevelDbAt(ladder, f);
        if (std::isnan(level)) {
            return std::nullopt;
        }
        if (level < kCutoffLevelDb) {
            return BisectCutoff(ladder, f, above);
        }
        above = f;
    }
    return std::nullopt;
}

// Levels on a log grid from the cut-off up to 100 Fo, both ends included.
std::vector<double> PassBandLevels(const Ladder& ladder, double cutoff, double Fo) {
    const double top = kCutoffSearchTop * Fo;
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::log10(top / cutoff) * kRippleStepsPerDecade)));
    std::vector<double> levels;
    levels.reserve(static_cast<std::size_t>(steps) + 1);
    for (int step = 0; step <= steps; ++step) {
        const double f = cutoff * std::pow(top / cutoff, static_cast<double>(step) / steps);
        levels.push_back(LadderLevelDbAt(ladder, f));
    }
    return levels;
}

std::optional<double> Ripple(const Ladder& ladder, double cutoff, double Fo) {
    const std::vector<double> levels = PassBandLevels(ladder, cutoff, Fo);
    if (std::any_of(levels.begin(), levels.end(), [](double l) { return std::isnan(l); })) {
        return std::nullopt;
    }
    std::size_t firstPeak = 1;
    while (firstPeak + 1 < levels.size() && !(levels[firstPeak] >= levels[firstPeak - 1] &&
                                              levels[firstPeak] > levels[firstPeak + 1])) {
        ++firstPeak;
    }
    if (firstPeak + 1 >= levels.size()) {
        return 0.0; // the level only rises up to 100 Fo
    }
    const auto [lowest, highest] =
        std::minmax_element(levels.begin() + static_cast<std::ptrdiff_t>(firstPeak), levels.end());
    return *highest - *lowest;
}

std::optional<double> ClassicMinusReal(const Ladder& ladder, double Fo) {
    const Complex H = CellResponse(Fo, ladder.R, ladder.L, ladder.C);
    const double classic = AmplitudeDb(H, static_cast<std::int16_t>(ladder.cells));
    return Finite(classic - LadderLevelDbAt(ladder, Fo));
}

} // namespace

KeyFigures ComputeKeyFigures(const Ladder& ladder, double Fo) {
    KeyFigures figures;
    if (!std::isfinite(Fo) || Fo <= 0) {
        return figures;
    }
    figures.cutoff3dB = CutoffFrequency(ladder, Fo);
    if (figures.cutoff3dB) {
        figures.rippleDb = Ripple(ladder, *figures.cutoff3dB, Fo);
    }
    figures.levelAtHalfFoDb = Finite(LadderLevelDbAt(ladder, Fo / 2));
    figures.levelAtTenthFoDb = Finite(LadderLevelDbAt(ladder, Fo / 10));
    figures.classicMinusRealAtFoDb = ClassicMinusReal(ladder, Fo);
    return figures;
}

} // namespace lchp
