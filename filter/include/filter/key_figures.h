#pragma once

#include "filter/ladder.h"

#include <optional>

namespace lchp {

// What an engineer reads first from the real circuit's response, for a design with cut-off Fo.
// nullopt where a figure cannot be computed ("non calcolabile"): non-finite or non-positive Fo,
// a ladder LadderSampleAt cannot evaluate there, no -3 dB crossing in the searched range.
struct KeyFigures {
    // The highest frequency (Hz) at which the level is 3 dB below the level the ladder tends to as
    // f grows (20 log10(1/2) = -6.02 dB with equal source and load resistance), searched from 100
    // Fo down to Fo / 1000; found to a relative 1e-12.
    std::optional<double> cutoff3dB;
    // Peak-to-peak variation of the level (dB) in the pass band: from the first maximum above the
    // -3 dB frequency up to 100 Fo. 0 when the level rises monotonically over that span.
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
