#include "analysis/frequency_axis.h"

#include "analysis/si_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lchp {

namespace {

bool LogRangeValid(double low, double high) {
    return std::isfinite(low) && std::isfinite(high) && low > 0 && low < high;
}

// Exact decimal powers, so that tick labels and the grid meet at round numbers.
double PowerOfTen(int exponent) {
    return std::pow(10.0, exponent);
}

// Evenly spaced round values over low to high, 1, 2 or 5 times a power of ten apart and at most
// maxLabels of them inside, with one beyond each end where that is above 0.
std::vector<double> RoundTicks(double low, double high, int maxLabels) {
    const double rough = (high - low) / maxLabels;
    const int exponent = static_cast<int>(std::floor(std::log10(rough)));
    double step = PowerOfTen(exponent);
    for (const double m : {2.0, 5.0, 10.0}) {
        if (step >= rough) {
            break;
        }
        step = m * PowerOfTen(exponent);
    }
    std::vector<double> ticks;
    const double firstIndex = std::floor(low / step);
    const double lastIndex = std::ceil(high / step);
    for (double k = firstIndex; k <= lastIndex; ++k) {
        if (k * step > 0) { // a logarithmic axis has no place for 0 or below
            ticks.push_back(k * step);
        }
    }
    return ticks;
}

} // namespace

std::vector<double> FrequencyGrid(double low, double high, int points, bool logarithmic) {
    std::vector<double> grid;
    if (points < 2 || !std::isfinite(low) || !std::isfinite(high) || low >= high ||
        (logarithmic && low <= 0)) {
        return grid;
    }
    grid.reserve(static_cast<std::size_t>(points));
    const double last = points - 1;
    if (logarithmic) {
        const double logLow = std::log(low);
        const double logSpan = std::log(high) - logLow;
        for (int i = 0; i < points; ++i) {
            grid.push_back(std::exp(logLow + logSpan * (i / last)));
        }
    } else {
        const double span = high - low;
        for (int i = 0; i < points; ++i) {
            grid.push_back(low + span * (i / last));
        }
    }
    // The ends exactly as asked, whatever the rounding of exp and log.
    grid.front() = low;
    grid.back() = high;
    return grid;
}

std::vector<double> LogTicks(double low, double high, int maxLabels) {
    std::vector<double> ticks;
    if (!LogRangeValid(low, high)) {
        return ticks;
    }
    maxLabels = std::max(maxLabels, 2);
    const int first = static_cast<int>(std::floor(std::log10(low)));
    const int last = static_cast<int>(std::ceil(std::log10(high)));
    const auto inView = [&](const std::vector<double>& candidate) {
        return std::count_if(candidate.begin(), candidate.end(),
                             [&](double tick) { return tick >= low && tick <= high; });
    };
    // The decade sets from the densest down; the first that keeps to maxLabels wins.
    const std::array<std::vector<double>, 3> mantissas{
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 5}, {1}}};
    for (const std::vector<double>& set : mantissas) {
        ticks.clear();
        for (int e = first; e < last; ++e) {
            for (const double m : set) {
                ticks.push_back(m * PowerOfTen(e));
            }
        }
        ticks.push_back(PowerOfTen(last));
        if (inView(ticks) <= maxLabels) {
            if (inView(ticks) >= 3 || high / low >= 10) {
                return ticks;
            }
            // Inside a decade round steps may say more than one or two decade marks.
            std::vector<double> round = RoundTicks(low, high, maxLabels);
            return inView(round) > inView(ticks) ? round : ticks;
        }
    }
    const int decades = last - first;
    const int step = (decades + maxLabels - 1) / maxLabels;
    ticks.clear();
    for (int e = first - ((first % step) + step) % step; e < last + step; e += step) {
        ticks.push_back(PowerOfTen(e));
    }
    return ticks;
}

std::vector<double> LogSubTicks(double low, double high) {
    std::vector<double> ticks;
    if (!LogRangeValid(low, high)) {
        return ticks;
    }
    const int first = static_cast<int>(std::floor(std::log10(low)));
    const int last = static_cast<int>(std::ceil(std::log10(high)));
    if (last - first > 8) {
        return ticks;
    }
    for (int e = first; e < last; ++e) {
        for (int m = 1; m <= 9; ++m) {
            ticks.push_back(m * PowerOfTen(e));
        }
    }
    return ticks;
}

std::string SiTickLabel(double value, std::string_view unit) {
    std::string text = SiText(value, unit);
    if (!std::isfinite(value)) {
        return text;
    }
    // EngineeringText keeps four digits ("1,500 MHz"); a tick reads better without the zeros.
    const std::size_t end = text.find_first_of("e ");
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos || (end != std::string::npos && comma > end)) {
        return text;
    }
    std::size_t keep = end == std::string::npos ? text.size() : end;
    while (keep > comma + 1 && text[keep - 1] == '0') {
        --keep;
    }
    if (keep == comma + 1) {
        keep = comma;
    }
    return text.substr(0, keep) + (end == std::string::npos ? "" : text.substr(end));
}

} // namespace lchp
