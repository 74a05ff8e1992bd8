#pragma once

#include "synthesis/high_pass_design.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One limit on the level of S21 (dB, as NetworkSampleAt gives it) over a band of frequencies.
struct LevelLimit {
    double lowHz = 0;  // the band from here
    double highHz = 0; // to here, both included; infinity for a pass band that goes on
    double levelDb = 0;
    bool floor = true; // the level must stay at or above levelDb (pass band); else at or below
};

// What a built ladder must do to count as good: every limit at every frequency it covers.
struct YieldMask {
    std::vector<LevelLimit> limits;
};

// A level within this of a limit meets it (dB): a design that sits on its mask (an equal-ripple
// pass band touches its floor at every valley) is not failed by rounding.
inline constexpr double kMaskSlackDb = 1e-6;

// The mask of a design made for request, with stopBand the stop band its requirements name (the
// request's own when it chose the order, or one given beside a fixed order). Levels count from
// the design's pass-band maximum (the loss the terminations force): from the cut-off up at least
// the level the cut-off means (the ripple at a Chebyshev ripple edge, kHalfPowerDb at a -3 dB
// point, and for a Chebyshev cut at -3 dB the ripple as well from its ripple edge up); from 0 Hz
// to the stop edge at most the stop attenuation.
YieldMask MaskFor(const HighPassRequest& request, const HighPassDesign& design,
                  const std::optional<StopBandRequirement>& stopBand);

// An Italian sentence naming what makes the mask unusable: no floor (a pass band), a band whose
// ends are not 0 <= low < high (high may be infinite, low not), a level that is not finite.
// nullopt when it is sound.
std::optional<std::string> MaskProblem(const YieldMask& mask);

// count frequencies (Hz, at least 8), equally spaced in log f, for a yield run over the mask:
// from a tenth of the lowest pass-band edge (or half the highest stop edge, when lower) to ten
// times that pass-band edge, with the grid points nearest each finite band end inside moved onto
// it, so that the mask is checked at its edges. Ascending. Empty for an unsound mask or a count
// below 8.
std::vector<double> MaskFrequencies(const YieldMask& mask, std::size_t count);

} // namespace lchp
