#pragma once

#include "analysis/analysis_design.h"
#include "analysis/level_convention.h"
#include "filter/engineering.h"

#include <optional>
#include <string>

namespace lchp {

// The key figures of the design's real circuit, one per line, levels in convention and the first
// line saying which, a value that cannot be computed reading "non calcolabile":
// "Livelli: S21 (0 dB in banda passante)\nFrequenza a −3 dB: 1,021 MHz\nOndulazione in banda
// passante: 0,00 dB\nLivello S21 a Fo/2: ...". The −3 dB are counted from the pass band in either
// convention; in Vu/Vg the line gives the level they fall at, "(−9,03 dB Vu/Vg)".
std::string KeyFiguresText(const AnalysisDesign& design, LevelConvention convention);

// The standard values of series standing in for L and C, with their deviation:
// "L E12: 8,200 µH (+3,00 %)\nC E12: 1,500 nF (−5,76 %)"; "non calcolabile" for one that has none.
std::string StandardValuesText(const AnalysisDesign& design, ESeries series);

// A marker: a frequency and the real circuit's level there.
struct MarkerReading {
    double f;       // Hz
    double levelDb; // dB in the convention it was read in, NaN where it cannot be computed
};

// The real circuit's level at f (Hz) in convention, computed there and not read off a sampled
// curve.
MarkerReading ReadMarker(const AnalysisDesign& design, double f, LevelConvention convention);

// "M1: 1,000 MHz, S21 −0,97 dB · M2: 2,000 MHz, S21 −0,00 dB · Δf = 1,000 MHz · ΔdB = 0,97 dB",
// levels read in convention, the differences M2 − M1 once both are set; a hint to place them
// when neither is.
std::string MarkersText(const std::optional<MarkerReading>& first,
                        const std::optional<MarkerReading>& second, LevelConvention convention);

// What a picture of the plot carries beside it, blocks parted by a blank line: the components
// ("Componenti\nR = 50,00 Ω\nL = 7,962 µH\nC = 1,592 nF", "2 × L" and "L / 2" named for two
// cells), KeyFiguresText under "Circuito reale", StandardValuesText under "Valori standard più
// vicini", and the markers (f in Hz) one per line with their differences, when any is set.
std::string SheetSideText(const AnalysisDesign& design, ESeries series, LevelConvention convention,
                          const std::optional<double>& first, const std::optional<double>& second);

} // namespace lchp
