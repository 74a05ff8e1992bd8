#pragma once

#include "synthesis/high_pass_design.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// The stop band of a mask: at and below edgeHz, S21 at most ceilingDb.
struct StopMask {
    double edgeHz = 0;    // Hz
    double ceilingDb = 0; // dB, an S21 level such as -40
};

// What a built ladder must do to count as good: at and above passEdgeHz, S21 at least
// passFloorDb; with a stop band, at and below its edge, at most its ceiling. Levels are S21 in
// dB, as NetworkSampleAt gives them.
struct YieldMask {
    double passEdgeHz = 0;
    double passFloorDb = 0;
    std::optional<StopMask> stop;
};

// A level within this of a bound meets it (dB): a design that sits on its mask (an equal-ripple
// pass band touches its floor at every valley) is not failed by rounding.
inline constexpr double kMaskSlackDb = 1e-6;

// The mask of a design and the request it was made for. The levels count from the design's
// pass-band maximum (the loss the terminations force): the pass band from the ripple edge down
// by the ripple for a Chebyshev whose cut-off is the ripple edge, otherwise from the -3 dB
// frequency down by kHalfPowerDb; the stop band, when the request has one, at its edge down by
// its attenuation.
YieldMask MaskFor(const HighPassRequest& request, const HighPassDesign& design);

// An Italian sentence naming what makes the mask unusable (a frequency not finite and above 0,
// a level not finite, a stop edge not below the pass edge); nullopt when it is sound.
std::optional<std::string> MaskProblem(const YieldMask& mask);

// count frequencies (Hz, at least 8), equally spaced in log f, for a yield run over the mask:
// from a tenth of the pass edge (or half the stop edge, when lower) to ten times the pass edge,
// with the grid points nearest the pass edge and the stop edge moved onto them, so that the mask
// is checked at its edges. Ascending. Empty for an unsound mask or a count below 8.
std::vector<double> MaskFrequencies(const YieldMask& mask, std::size_t count);

} // namespace lchp
