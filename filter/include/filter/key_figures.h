#pragma once

#include "filter/ladder.h"

#include <optional>

namespace lchp {

// What an engineer reads first from the real circuit's response, for a design with cut-off Fo.
// nullopt where a figure cannot be computed ("non calcolabile"): non-finite or non-positive Fo,
// a ladder LadderSampleAt cannot evaluate there, no -3 dB crossing in the searched range.
struct KeyFigures {
    // The highest frequency (Hz) at which the level is at half the power the ladder tends to as f
    // grows: 3.01 dB below 20 log10(1/2) = -6.02 dB (equal source and load resistance), so at
    // -9.03 dB. Searched from 100 Fo down to Fo / 1000 in steps of 1/400 decade, then bisected to
    // a relative 1e-13; a dip narrower than a step may be missed.
    std::optional<double> cutoff3dB;
    // Peak-to-peak variation of the level (dB) in the pass band: from the first maximum above the
    // -3 dB frequency up to 100 Fo, sampled at 4000 points per decade (within about 1e-5 dB of the
    // true extremes). 0 when the level rises monotonically over that span.
    std::optional<double> rippleDb;
    std::optional<double> levelAtHalfFoDb;  // level at Fo / 2, dB
    std::optional<double> levelAtTenthFoDb; // level at Fo / 10, dB
    // The classic chart's level at Fo, AmplitudeDb(CellResponse(Fo, R, L, C), cells), minus the
    // real circuit's level at Fo (dB): positive where the classic curve reads higher. Note the
    // classic level is floored at -40 dB.
    std::optional<double> classicMinusRealAtFoDb;
};

KeyFigures ComputeKeyFigures(const Ladder& ladder, double Fo);

} // namespace lchp
