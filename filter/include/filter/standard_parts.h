#pragma once

#include "filter/engineering.h"
#include "filter/ladder_network.h"
#include "filter/network_figures.h"

#include <optional>

namespace lchp {

// The preferred-number series a ladder's parts are bought from, one per kind: inductors come in
// coarser series than capacitors.
struct PartSeries {
    ESeries inductors = ESeries::E12;
    ESeries capacitors = ESeries::E24;
};

// The series of an element's kind.
ESeries SeriesFor(ElementKind kind, PartSeries series);

// The network with each element's value replaced by the nearest standard value (by ratio, see
// NearestStandard) of its kind's series; losses and terminations as they are. nullopt when a
// value has none (0, not finite, beyond 1e-300 to 1e300).
std::optional<LadderNetwork> StandardPartsNetwork(const LadderNetwork& network, PartSeries series);

// What building a ladder from standard values does to its figures over the band.
struct StandardValuesShift {
    NetworkFigures exact;    // the network as designed
    NetworkFigures standard; // with standard values
    // (standard - exact) / exact of the -3 dB frequency, %; nullopt where either has none.
    std::optional<double> minus3dBShiftPercent;
    // The worst pass-band return loss with standard values minus the exact one's, dB: negative
    // where the match gets worse.
    double worstReturnLossShiftDb = 0;
};

// The figures of the network and of its standard-valued twin over band, and how they differ.
// nullopt where the standard network or either set of figures cannot be had.
std::optional<StandardValuesShift> ShiftOfStandardValues(const LadderNetwork& network,
                                                         PartSeries series, PassBand band);

} // namespace lchp
