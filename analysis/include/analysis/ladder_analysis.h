#pragma once

#include "filter/engineering.h"
#include "filter/ladder_network.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One limit of a mask on the level of S21 (dB) over a band of frequencies (Hz).
struct MaskLimit {
    double lowHz = 0;  // the band from here
    double highHz = 0; // to here, both included; infinity for a pass band that goes on
    double levelDb = 0;
    bool floor = true; // the level must stay at or above levelDb (pass band); else at or below
};

// A ladder designed elsewhere, as the analysis shows it: the computed circuit, the same with
// standard values, and the requirements it was designed to as a mask.
struct LadderAnalysisDesign {
    std::string title; // two lines: what it is, and its figures
    LadderNetwork network;
    std::optional<LadderNetwork> standard; // with the nearest values of standardSeries
    ESeries standardSeries = ESeries::E24;
    std::vector<MaskLimit> mask;
    double referenceHz = 0; // the cut-off, for the view the analysis opens with
};

// How a response keeps a mask.
struct MaskVerdict {
    bool met = false;
    // The least distance inside its limit, dB, over every limit (negative: outside by that much),
    // and where it is; NaN and 0 when there is no limit or the level cannot be computed.
    double worstMarginDb = 0;
    double worstHz = 0;
};

// A level within this of its limit counts as meeting it: the ripple of an exact design touches
// its limit at every peak, and rounding may put it a few 1e-15 dB outside.
inline constexpr double kMaskToleranceDb = 1e-9;

// Checks the network's S21 against every limit, not only where a plot samples it: each band is
// walked at thousands of frequencies packed towards its edge (where a high-pass ripples fastest),
// the edges themselves included; a pass band that goes on is walked to 10^4 times its edge, where
// a high-pass ladder has long settled. met when no level falls outside its limit by more than
// kMaskToleranceDb and every level can be computed.
MaskVerdict CheckMask(const LadderNetwork& network, const std::vector<MaskLimit>& mask);

// One line for the user: "Requisiti rispettati: margine minimo 0,00 dB a 1,000 MHz" or
// "Requisiti NON rispettati: 0,35 dB oltre il limite a 1,023 MHz", after who: "Circuito
// calcolato: ...". "non verificabili" when the level cannot be computed; "nessun requisito" for
// an empty mask.
std::string MaskVerdictText(const std::string& who, const MaskVerdict& verdict, bool hasMask);

} // namespace lchp
