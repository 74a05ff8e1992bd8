#include "filter/ladder.h"

#include "ladder_walk.h"

#include <array>
#include <cmath>
#include <numbers>

namespace lchp {

namespace {

using walk::Cplx;
using walk::kNaN;

// The classic circuit's elements, source to load, written into storage: shunt L, series C,
// shunt L for one cell; shunt L, series C, shunt L / 2, series C, shunt L for two.
std::span<const LadderElement> ClassicElements(const Ladder& ladder,
                                               std::array<LadderElement, 5>& storage) {
    const LadderElement outerL{ElementKind::Inductor, Placement::Shunt, ladder.L};
    const LadderElement seriesC{ElementKind::Capacitor, Placement::Series, ladder.C};
    if (ladder.cells == 1) {
        storage = {outerL, seriesC, outerL};
        return std::span(storage).first(3);
    }
    const LadderElement innerL{ElementKind::Inductor, Placement::Shunt, ladder.L / 2};
    storage = {outerL, seriesC, innerL, seriesC, outerL};
    return storage;
}

bool Computable(const Ladder& ladder, double f) {
    const bool nonZero = ladder.R != 0 && ladder.L != 0 && ladder.C != 0;
    const bool finite =
        std::isfinite(ladder.R) && std::isfinite(ladder.L) && std::isfinite(ladder.C);
    return (ladder.cells == 1 || ladder.cells == 2) && nonZero && finite && std::isfinite(f) &&
           f > 0;
}

} // namespace

std::optional<LadderNetwork> ClassicLadderNetwork(const Ladder& ladder) {
    if (ladder.cells != 1 && ladder.cells != 2) {
        return std::nullopt;
    }
    std::array<LadderElement, 5> storage;
    const std::span<const LadderElement> elements = ClassicElements(ladder, storage);
    return LadderNetwork{ladder.R, ladder.R, {elements.begin(), elements.end()}};
}

std::complex<double> LadderResponse(const Ladder& ladder, double f) {
    if (!Computable(ladder, f)) {
        return {kNaN, kNaN};
    }
    std::array<LadderElement, 5> storage;
    return walk::TransferOf(ladder.R, ladder.R, ClassicElements(ladder, storage),
                            2 * std::numbers::pi * f)
        .H;
}

LadderSample LadderSampleAt(const Ladder& ladder, double f) {
    if (!Computable(ladder, f)) {
        return {f, kNaN, kNaN, kNaN};
    }
    std::array<LadderElement, 5> storage;
    const walk::TransferSample sample = walk::TransferSampleOf(
        ladder.R, ladder.R, ClassicElements(ladder, storage), 2 * std::numbers::pi * f);
    return {f, sample.levelDb, sample.phaseDeg, sample.groupDelay};
}

double LadderLevelDbAt(const Ladder& ladder, double f) {
    if (!Computable(ladder, f)) {
        return kNaN;
    }
    std::array<LadderElement, 5> storage;
    return walk::TransferLevelDbOf(ladder.R, ladder.R, ClassicElements(ladder, storage),
                                   2 * std::numbers::pi * f);
}

std::vector<LadderSample> LadderCurve(const Ladder& ladder, std::span<const double> frequencies) {
    std::vector<LadderSample> curve;
    curve.reserve(frequencies.size());
    for (const double f : frequencies) {
        curve.push_back(LadderSampleAt(ladder, f));
    }
    return curve;
}

} // namespace lchp
