#pragma once

#include "analysis/analysis_design.h"
#include "filter/engineering.h"

#include <optional>
#include <string>

namespace lchp {

// The key figures of the design's real circuit, one per line, a value that cannot be computed
// reading "non calcolabile":
// "Frequenza a −3 dB: 1,021 MHz\nOndulazione in banda passante: 0,00 dB\n...".
std::string KeyFiguresText(const AnalysisDesign& design);

// The standard values of series standing in for L and C, with their deviation:
// "L E12: 8,200 µH (+3,00 %)\nC E12: 1,500 nF (−5,76 %)"; "non calcolabile" for one that has none.
std::string StandardValuesText(const AnalysisDesign& design, ESeries series);

// A marker: a frequency and the real circuit's level there.
struct MarkerReading {
    double f;       // Hz
    double levelDb; // dB, NaN where it cannot be computed
};

// The real circuit's level at f (Hz), computed there and not read off a sampled curve.
MarkerReading ReadMarker(const AnalysisDesign& design, double f);

// "M1: 1,000 MHz, −6,99 dB · M2: 2,000 MHz, −0,80 dB · Δf = 1,000 MHz · ΔdB = 6,19 dB", the
// differences M2 − M1 once both are set; a hint to place them when neither is.
std::string MarkersText(const std::optional<MarkerReading>& first,
                        const std::optional<MarkerReading>& second);

} // namespace lchp
