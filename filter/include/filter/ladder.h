#pragma once

#include "filter/ladder_network.h"

#include <complex>
#include <optional>
#include <span>
#include <vector>

namespace lchp {

// The high-pass ladder as drawn: source resistance R, shunt L, series C, shunt L, load resistance
// R for one cell; source R, shunt L, series C, shunt L / 2, series C, shunt L, load R for two
// (the inner inductor is the two cells' inductors in parallel). Any values are accepted, standard
// values included; what they cannot give is marked as not computable by the functions below.
struct Ladder {
    double R;  // source and load resistance, ohm
    double L;  // each outer shunt inductor, H
    double C;  // each series capacitor, F
    int cells; // 1 or 2; any other count is not computable
};

// The classic circuit as a general ladder: source and load resistance R, then shunt L, series C,
// shunt L (one cell) or shunt L, series C, shunt L / 2, series C, shunt L (two cells). nullopt for
// a count of cells other than 1 or 2. The values are taken as they are, unchecked.
std::optional<LadderNetwork> ClassicLadderNetwork(const Ladder& ladder);

// V_load / V_source at f (Hz), V_source being the source's open-circuit voltage: the quantity the
// classic chart plots, so a matched pass band tends to 1/2 (-6.02 dB) as f grows. The angular
// frequency is 2 pi f with pi exact. f <= 0, a non-finite input, a zero R, L or C, or a count
// other than 1 or 2 gives non-finite parts; so may values whose products overflow.
std::complex<double> LadderResponse(const Ladder& ladder, double f);

// One point of the response. Each field is NaN where it cannot be computed.
struct LadderSample {
    double f;          // Hz
    double levelDb;    // 20 log10 |V_load / V_source|, dB
    double phaseDeg;   // phase of V_load / V_source, degrees, continuous (see LadderSampleAt)
    double groupDelay; // -d(phase) / d(omega), seconds
};

// The response at f (Hz).
// Level: the sum of 20 log10 of each section's voltage ratio, so it neither overflows nor
// underflows where |V_load / V_source| alone would (deep in the stop band).
// Phase: the sum of the principal phases of the voltage ratio across each section (source
// resistance against the input, each series capacitor against what follows it). For positive R,
// L and C each ratio stays inside its half-plane, so the sum is the continuous phase of the
// circuit at every frequency on its own, with no unwrapping along a sweep and no dependence on the
// sampling: 90 degrees per reactive element (270 for one cell, 450 for two) towards f = 0, falling
// to 0 as f grows. For negative values the phase is still given but may jump by 360 degrees.
// Group delay: analytic, from the derivative of every section's ratio with respect to omega,
// carried through the same evaluation (forward-mode differentiation), not a finite difference:
// its error is rounding alone, within 1e-15 relative of the exact value for positive values.
LadderSample LadderSampleAt(const Ladder& ladder, double f);

// LadderSampleAt(ladder, f).levelDb to the last bit, NaN included, at a fraction of the cost: for
// searches that need the level alone.
double LadderLevelDbAt(const Ladder& ladder, double f);

// LadderSampleAt for each frequency (Hz), in the given order. The frequencies need not be
// ascending or evenly spaced: each sample stands on its own.
std::vector<LadderSample> LadderCurve(const Ladder& ladder, std::span<const double> frequencies);

} // namespace lchp
