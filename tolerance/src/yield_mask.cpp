#include "tolerance/yield_mask.h"

#include "filter/network_figures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lchp {

namespace {

constexpr std::size_t kLeastMaskFrequencies = 8;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool SoundLimit(const LevelLimit& limit) {
    return std::isfinite(limit.lowHz) && limit.lowHz >= 0 && limit.highHz > limit.lowHz &&
           std::isfinite(limit.levelDb);
}

// The lowest edge of a pass band, and the highest edge of a stop band (0 without one).
double LowestFloor(const YieldMask& mask) {
    double lowest = kInfinity;
    for (const LevelLimit& limit : mask.limits) {
        if (limit.floor) {
            lowest = std::min(lowest, limit.lowHz);
        }
    }
    return lowest;
}

double HighestCeilingEnd(const YieldMask& mask) {
    double highest = 0;
    for (const LevelLimit& limit : mask.limits) {
        if (!limit.floor && std::isfinite(limit.highHz)) {
            highest = std::max(highest, limit.highHz);
        }
    }
    return highest;
}

// The index of the point of an ascending grid nearest to f in log f.
std::size_t Nearest(const std::vector<double>& grid, double f) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < grid.size(); ++i) {
        if (std::abs(std::log(grid[i] / f)) < std::abs(std::log(grid[best] / f))) {
            best = i;
        }
    }
    return best;
}

} // namespace

YieldMask MaskFor(const HighPassRequest& request, const HighPassDesign& design,
                  const std::optional<StopBandRequirement>& stopBand) {
    const double top = design.passBandMaxDb;
    YieldMask mask;
    const bool chebyshev = request.approximation == Approximation::Chebyshev;
    if (!chebyshev || request.cutoffMeaning == CutoffMeaning::Minus3dB) {
        mask.limits.push_back({design.minus3dBHz, kInfinity, top - kHalfPowerDb, true});
    }
    if (chebyshev) {
        mask.limits.push_back({design.rippleEdgeHz, kInfinity, top - request.rippleDb, true});
    }
    if (stopBand) {
        mask.limits.push_back({0, stopBand->stopEdgeHz, top - stopBand->attenuationDb, false});
    }
    return mask;
}

std::optional<std::string> MaskProblem(const YieldMask& mask) {
    for (const LevelLimit& limit : mask.limits) {
        if (!SoundLimit(limit)) {
            return std::string("Un limite della maschera non è valido: la banda deve andare da 0 "
                               "o più a una frequenza maggiore, e il livello essere un numero "
                               "finito.");
        }
    }
    if (!(LowestFloor(mask) > 0) || std::isinf(LowestFloor(mask))) {
        return std::string("La maschera deve avere una banda passante che cominci sopra 0 Hz.");
    }
    return std::nullopt;
}

std::vector<double> MaskFrequencies(const YieldMask& mask, std::size_t count) {
    if (MaskProblem(mask) || count < kLeastMaskFrequencies) {
        return {};
    }
    const double passEdge = LowestFloor(mask);
    double low = passEdge / 10;
    if (HighestCeilingEnd(mask) > 0) {
        low = std::min(low, HighestCeilingEnd(mask) / 2);
    }
    const double high = passEdge * 10;
    const double ratio = high / low;
    std::vector<double> grid(count);
    for (std::size_t i = 0; i < count; ++i) {
        grid[i] = low * std::pow(ratio, double(i) / double(count - 1));
    }
    grid.back() = high;
    std::vector<double> edges;
    for (const LevelLimit& limit : mask.limits) {
        for (const double edge : {limit.lowHz, limit.highHz}) {
            if (edge > low && edge < high) {
                edges.push_back(edge);
            }
        }
    }
    // Each edge takes the free point nearest to it: two edges closer than a step take two points.
    std::vector<char> taken(count, 0);
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (const double edge : edges) {
        std::size_t i = Nearest(grid, edge);
        if (taken[i]) {
            i = i + 1 < count && !taken[i + 1] ? i + 1 : i;
        }
        if (!taken[i]) {
            grid[i] = edge;
            taken[i] = 1;
        }
    }
    std::sort(grid.begin(), grid.end());
    return grid;
}

} // namespace lchp
