#pragma once

#include "filter/ladder_network.h"

#include <optional>

namespace lchp {

// The pass band of a high-pass network, where its figures are read: from edgeHz up to topHz.
struct PassBand {
    double edgeHz = 0; // Hz, > 0: the cut-off the design was made for
    double topHz = 0;  // Hz, > edgeHz
};

// The pass band a design with cut-off edgeHz is judged over: edgeHz to 100 edgeHz.
PassBand PassBandFrom(double edgeHz);

// 10 log10 2, dB: the drop in level at which |S21|^2 is half its maximum.
inline constexpr double kHalfPowerDb = 3.0102999566398120;

// What an engineer reads from a ladder's response over its pass band. Extremes are found on 400
// samples per decade, each local one then refined by a golden-section search in log f, so they
// are exact to about 1e-12 relative in frequency; a feature narrower than a sample may be
// missed. nullopt where not computable (see NetworkProblem, a band that is not
// 0 < edgeHz < topHz with both finite).
struct NetworkFigures {
    double passBandMaxDb = 0; // the highest S21 in the band, dB
    // The lowest loss in the band, -passBandMaxDb, dB: the mismatch of the terminations and the
    // parts' losses together.
    double insertionLossDb = 0;
    // The highest frequency at or below topHz at which S21 is kHalfPowerDb under passBandMaxDb,
    // Hz (the -3 dB frequency); nullopt when it is not above edgeHz / 1000.
    std::optional<double> minus3dBHz;
    double worstReturnLossDb = 0; // the lowest -S11 in the band, dB
    double worstReturnLossHz = 0; // where it is, Hz
    // The most the parts' losses take from S21 anywhere in the band: the largest difference of
    // the same network with ideal parts and this one, dB; 0 for a lossless network.
    double lossAddedDb = 0;
};
std::optional<NetworkFigures> ComputeNetworkFigures(const LadderNetwork& network, PassBand band);

// The highest frequency (Hz) at or below topHz at which S21 falls to levelDb, searched downwards
// in steps of 1/400 decade to lowestHz, then bisected to 1e-13 relative. nullopt when S21 stays
// above levelDb down to lowestHz, when it is below it already at topHz, or when the network
// cannot be evaluated.
std::optional<double> FrequencyAtLevel(const LadderNetwork& network, double levelDb, double topHz,
                                       double lowestHz);

} // namespace lchp
