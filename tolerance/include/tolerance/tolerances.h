#pragma once

#include "filter/ladder_network.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lchp {

// How a part's value spreads around its nominal within its tolerance t.
enum class Distribution {
    Uniform, // evenly over nominal (1 - t) to nominal (1 + t)
    // Normal with a deviation of t / 3, cut at +-t (3 deviations): a draw beyond is drawn again,
    // as parts outside their tolerance do not leave the factory.
    Normal,
};

// The tolerance of the parts of each kind, in % of the nominal value: 0 to below 100.
struct Tolerances {
    double inductorPercent = 5;
    double capacitorPercent = 2;
    Distribution distribution = Distribution::Uniform;
};

// The tolerance of an element's kind, %.
double TolerancePercentFor(ElementKind kind, const Tolerances& tolerances);

// An Italian sentence for the first tolerance that cannot be used (not a finite number from 0
// to below 100 %), naming its kind; nullopt when both are sound.
std::optional<std::string> TolerancesProblem(const Tolerances& tolerances);

// The network of one trial: each element's value drawn around its nominal from the trial's own
// stream (TrialStream(seed, trial)), element by element from the source. Uniform: one uniform u,
// value nominal (1 + t (2u - 1)). Normal: normals z until |z| <= 3, value nominal (1 + t z / 3).
// A part of zero tolerance keeps its value to the bit and still draws, so that the other parts'
// values do not depend on it. Losses (their Q, law and resistance) stay as they are: a part's
// Q resistance follows its drawn value. The tolerances must be sound.
void DrawTrialNetwork(const LadderNetwork& nominal, const Tolerances& tolerances,
                      std::uint64_t seed, std::uint64_t trial, LadderNetwork& drawn);

} // namespace lchp
