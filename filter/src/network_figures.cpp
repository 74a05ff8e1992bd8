#include "filter/network_figures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace lchp {

namespace {

constexpr double kSamplesPerDecade = 400;
// Local extremes refined, the highest samples first: a flat level's rounding noise makes many.
constexpr std::size_t kMostRefined = 32;
constexpr double kGoldenRatio = 0.6180339887498949;
constexpr double kLogTolerance = 1e-13;
constexpr double kLowestFraction = 1e-3;

using Level = std::function<double(double f)>;

struct Extreme {
    double value;
    double f;
};

bool SoundBand(PassBand band) {
    return std::isfinite(band.edgeHz) && std::isfinite(band.topHz) && band.edgeHz > 0 &&
           band.topHz > band.edgeHz;
}

// low to high in equal steps of log f, both ends exact.
std::vector<double> LogSamples(double low, double high) {
    const double ratio = high / low;
    const int steps =
        std::max(1, static_cast<int>(std::ceil(std::log10(ratio) * kSamplesPerDecade)));
    std::vector<double> frequencies(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        frequencies[static_cast<std::size_t>(i)] = low * std::pow(ratio, double(i) / steps);
    }
    frequencies.back() = high;
    return frequencies;
}

// NaN counts as the lowest level, so that it is never taken for an extreme.
double Comparable(double value) {
    return std::isnan(value) ? -HUGE_VAL : value;
}

// The largest level between low and high (Hz), by a golden-section search in log f around a
// single peak; never below the level at either end.
Extreme GoldenMaximum(const Level& level, double low, double high) {
    const auto at = [&](double u) { return Comparable(level(std::exp(u))); };
    double a = std::log(low);
    double b = std::log(high);
    double c = b - kGoldenRatio * (b - a);
    double d = a + kGoldenRatio * (b - a);
    double fc = at(c);
    double fd = at(d);
    while (b - a > kLogTolerance) {
        if (fc >= fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - kGoldenRatio * (b - a);
            fc = at(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + kGoldenRatio * (b - a);
            fd = at(d);
        }
    }
    Extreme best = fc >= fd ? Extreme{fc, std::exp(c)} : Extreme{fd, std::exp(d)};
    for (const double end : {low, high}) {
        const double value = Comparable(level(end));
        if (value > best.value) {
            best = {value, end};
        }
    }
    return best;
}

// The largest level over the samples, each of the highest local maxima refined between its
// neighbours.
Extreme Largest(const Level& level, const std::vector<double>& frequencies) {
    const std::size_t n = frequencies.size();
    std::vector<double> values(n);
    for (std::size_t i = 0; i < n; ++i) {
        values[i] = Comparable(level(frequencies[i]));
    }
    std::vector<std::size_t> peaks;
    for (std::size_t i = 0; i < n; ++i) {
        const bool left = i == 0 || values[i] >= values[i - 1];
        const bool right = i + 1 == n || values[i] >= values[i + 1];
        if (left && right) {
            peaks.push_back(i);
        }
    }
    std::sort(peaks.begin(), peaks.end(),
              [&](std::size_t a, std::size_t b) { return values[a] > values[b]; });
    peaks.resize(std::min(peaks.size(), kMostRefined));
    Extreme best{-HUGE_VAL, frequencies.front()};
    for (const std::size_t i : peaks) {
        const double low = frequencies[i == 0 ? 0 : i - 1];
        const double high = frequencies[std::min(i + 1, n - 1)];
        const Extreme refined =
            low < high ? GoldenMaximum(level, low, high) : Extreme{values[i], frequencies[i]};
        if (refined.value > best.value) {
            best = refined;
        }
    }
    return best;
}

double S21Db(const LadderNetwork& network, double f) {
    return NetworkSampleAt(network, f).s21Db;
}

} // namespace

PassBand PassBandFrom(double edgeHz) {
    return {edgeHz, 100 * edgeHz};
}

std::optional<double> FrequencyAtLevel(const LadderNetwork& network, double levelDb, double topHz,
                                       double lowestHz) {
    if (NetworkProblem(network) || !(lowestHz > 0) || !(topHz > lowestHz) ||
        !std::isfinite(topHz) || !std::isfinite(levelDb)) {
        return std::nullopt;
    }
    const auto above = [&](double f) { return S21Db(network, f) >= levelDb; };
    if (!above(topHz)) {
        return std::nullopt;
    }
    const double step = std::pow(10.0, -1 / kSamplesPerDecade);
    double high = topHz;
    double low = topHz * step;
    while (above(low)) {
        if (low <= lowestHz) {
            return std::nullopt;
        }
        high = low;
        low = std::max(low * step, lowestHz);
    }
    while (high - low > kLogTolerance * high) {
        const double middle = std::sqrt(low * high);
        if (middle <= low || middle >= high) {
            break;
        }
        (above(middle) ? high : low) = middle;
    }
    return high;
}

std::optional<NetworkFigures> ComputeNetworkFigures(const LadderNetwork& network, PassBand band) {
    if (NetworkProblem(network) || !SoundBand(band)) {
        return std::nullopt;
    }
    const std::vector<double> frequencies = LogSamples(band.edgeHz, band.topHz);
    NetworkFigures figures;
    figures.passBandMaxDb = Largest([&](double f) { return S21Db(network, f); }, frequencies).value;
    if (!std::isfinite(figures.passBandMaxDb)) {
        return std::nullopt;
    }
    figures.insertionLossDb = -figures.passBandMaxDb;
    figures.minus3dBHz = FrequencyAtLevel(network, figures.passBandMaxDb - kHalfPowerDb, band.topHz,
                                          band.edgeHz * kLowestFraction);
    const Extreme reflection =
        Largest([&](double f) { return NetworkSampleAt(network, f).s11Db; }, frequencies);
    figures.worstReturnLossDb = -reflection.value;
    figures.worstReturnLossHz = reflection.f;
    if (!IsLossless(network)) {
        const LadderNetwork ideal = IdealNetwork(network);
        figures.lossAddedDb =
            Largest([&](double f) { return S21Db(ideal, f) - S21Db(network, f); }, frequencies)
                .value;
    }
    return figures;
}

} // namespace lchp
