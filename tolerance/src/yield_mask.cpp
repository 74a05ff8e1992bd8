#include "tolerance/yield_mask.h"

#include "filter/network_figures.h"

#include <algorithm>
#include <cmath>

namespace lchp {

namespace {

constexpr std::size_t kLeastMaskFrequencies = 8;

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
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

YieldMask MaskFor(const HighPassRequest& request, const HighPassDesign& design) {
    const bool rippleEdge = request.approximation == Approximation::Chebyshev &&
                            request.cutoffMeaning == CutoffMeaning::RippleEdge;
    YieldMask mask;
    mask.passEdgeHz = rippleEdge ? design.rippleEdgeHz : design.minus3dBHz;
    mask.passFloorDb = design.passBandMaxDb - (rippleEdge ? request.rippleDb : kHalfPowerDb);
    if (request.stopBand) {
        mask.stop = StopMask{request.stopBand->stopEdgeHz,
                             design.passBandMaxDb - request.stopBand->attenuationDb};
    }
    return mask;
}

std::optional<std::string> MaskProblem(const YieldMask& mask) {
    if (!PositiveFinite(mask.passEdgeHz)) {
        return "Il bordo della banda passante della maschera deve essere un numero finito "
               "maggiore di zero.";
    }
    if (!std::isfinite(mask.passFloorDb)) {
        return "Il livello minimo della banda passante della maschera deve essere un numero "
               "finito.";
    }
    if (mask.stop) {
        if (!PositiveFinite(mask.stop->edgeHz) || mask.stop->edgeHz >= mask.passEdgeHz) {
            return "Il bordo della banda attenuata della maschera deve essere un numero finito "
                   "maggiore di zero e sotto il bordo della banda passante.";
        }
        if (!std::isfinite(mask.stop->ceilingDb)) {
            return "Il livello massimo della banda attenuata della maschera deve essere un "
                   "numero finito.";
        }
    }
    return std::nullopt;
}

std::vector<double> MaskFrequencies(const YieldMask& mask, std::size_t count) {
    if (MaskProblem(mask) || count < kLeastMaskFrequencies) {
        return {};
    }
    double low = mask.passEdgeHz / 10;
    if (mask.stop) {
        low = std::min(low, mask.stop->edgeHz / 2);
    }
    const double high = mask.passEdgeHz * 10;
    const double ratio = high / low;
    std::vector<double> grid(count);
    for (std::size_t i = 0; i < count; ++i) {
        grid[i] = low * std::pow(ratio, double(i) / double(count - 1));
    }
    grid.back() = high;
    grid[Nearest(grid, mask.passEdgeHz)] = mask.passEdgeHz;
    if (mask.stop) {
        const std::size_t stop = Nearest(grid, mask.stop->edgeHz);
        // Two edges closer than a step: the stop edge takes the point below.
        grid[grid[stop] == mask.passEdgeHz && stop > 0 ? stop - 1 : stop] = mask.stop->edgeHz;
    }
    return grid;
}

} // namespace lchp
