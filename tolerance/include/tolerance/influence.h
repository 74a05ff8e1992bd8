#pragma once

#include "filter/ladder_network.h"
#include "filter/network_figures.h"
#include "tolerance/tolerances.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace lchp {

// How one part's value moves the two figures tolerances most often spoil: the -3 dB frequency
// and the worst pass-band return loss. From derivatives of the response (forward mode through
// the ladder walk), not from differences.
struct PartInfluence {
    std::size_t element = 0; // index in the network's elements
    // d ln f_-3dB / d ln value: the % the -3 dB frequency moves per % of the part's value, the
    // level it is read at held where the nominal's is (kHalfPowerDb under its band maximum).
    double cutoffPercentPerPercent = 0;
    // d RL / d ln value / 100: the dB the worst pass-band return loss moves per % of the part's
    // value, read at the frequency where the nominal's is worst. Where several equal peaks tie
    // for the worst (an equal-ripple design) it is that of the one the search found.
    double returnLossDbPerPercent = 0;
    // The same times the tolerance of the part's kind (%), in magnitude: how far each figure can
    // go to first order at the edge of the tolerance.
    double cutoffSpreadPercent = 0;
    double returnLossSpreadDb = 0;
};

// Every element's influence, most influential first: by cutoffSpreadPercent, then
// returnLossSpreadDb, then (all tolerances zero) by the sensitivities alone, then by index.
// nullopt when the network, the band or the tolerances cannot be used, or the network has no -3 dB
// frequency in the band's reach (see ComputeNetworkFigures).
std::optional<std::vector<PartInfluence>>
RankByInfluence(const LadderNetwork& network, PassBand band, const Tolerances& tolerances);

// The derivatives of the response at f (Hz) with respect to ln of one element's value, or to
// ln f when element is past the last: of 20 log10 |S21| and of 20 log10 |S11|, dB per neper.
// NaN where the network or f cannot be evaluated.
struct LevelDerivatives {
    double s21Db;
    double s11Db;
};
LevelDerivatives LevelDerivativesAt(const LadderNetwork& network, double f, std::size_t element);

} // namespace lchp
