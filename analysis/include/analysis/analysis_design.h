#pragma once

#include "filter/engineering.h"
#include "filter/filter_state.h"
#include "filter/ladder.h"
#include "filter/spice_netlist.h"

#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The design the analysis follows: what the last amplitude click that computed L and C stored,
// with the type and the cell count selected at that click.
struct AnalysisDesign {
    bool chebyschev = false;
    int cells = 1; // 1 or 2
    double Fo = 0; // cut-off frequency, Hz
    double R = 0;  // source and load resistance, ohm
    double L = 0;  // each shunt inductor, H
    double C = 0;  // each series capacitor, F
};

// The design of an amplitude click, read from what it stored and the texts of its type and
// cells selectors (exact texts select, as the click itself reads them).
AnalysisDesign AnalysisDesignOf(const FilterState& state, std::string_view typeText,
                                std::string_view cellsText);

// The circuit drawn for the design, with its computed L and C.
Ladder DesignLadder(const AnalysisDesign& design);

// The same circuit built from the nearest standard values of L and C in series; nullopt when L or
// C has no standard value (0, non-finite, beyond the series' range).
std::optional<Ladder> StandardLadder(const AnalysisDesign& design, ESeries series);

// Two lines naming the design in Italian number style, so that a narrow plot can hold them:
// "Butterworth, 1 cellula\nFo = 1,000 MHz · R = 50,00 Ω · L = 3,981 µH · C = 1,592 nF".
std::string DesignTitle(const AnalysisDesign& design);

// A span of frequencies in Hz, low < high.
struct FrequencyRange {
    double low = 0;
    double high = 0;
};

// The view a design opens with: Fo / 10 to 10 Fo. A cut-off that is not positive and finite, or
// whose decade around it a logarithmic axis cannot hold (outside 1e-200 to 1e200 Hz), gives
// 1 Hz to 1 MHz.
FrequencyRange InitialRange(double Fo);

// The simulator's sweep over a view from low to high (Hz): 100 points per decade on a logarithmic
// axis, 1001 points on a linear one, starting at high / 1000 when low is not positive.
AcAnalysis ViewAnalysis(FrequencyRange view, bool logarithmic);

// The netlist's title, in ASCII: "Passa-alto LC Butterworth, 1 cellula, valori calcolati".
std::string SpiceTitle(const AnalysisDesign& design, bool standardValues);

} // namespace lchp
