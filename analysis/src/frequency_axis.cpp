#include "analysis/frequency_axis.h"

#include "filter/engineering.h"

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

std::vector<double> LogTicks(double low, double high) {
    std::vector<double> ticks;
    if (!LogRangeValid(low, high)) {
        return ticks;
    }
    const int first = static_cast<int>(std::floor(std::log10(low)));
    const int last = static_cast<int>(std::ceil(std::log10(high)));
    const int decades = last - first;
    if (decades <= 3) {
        for (int e = first; e < last; ++e) {
            for (const double m : {1.0, 2.0, 5.0}) {
                ticks.push_back(m * PowerOfTen(e));
            }
        }
        ticks.push_back(PowerOfTen(last));
        return ticks;
    }
    const int step = decades <= 12 ? 1 : (decades + 11) / 12;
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
    std::string text = EngineeringText(value, unit);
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
