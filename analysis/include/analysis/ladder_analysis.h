#pragma once

#include "analysis/csv_export.h"
#include "filter/engineering.h"
#include "filter/export_text.h"
#include "filter/ladder_network.h"
#include "filter/standard_parts.h"
#include "tolerance/yield_mask.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// The band a yield run's trials stayed within, at the run's frequencies: the lowest and highest
// S21 and S11 any trial had there (dB).
struct LadderEnvelope {
    std::vector<double> f; // Hz, ascending
    std::vector<double> minS21Db, maxS21Db;
    std::vector<double> minS11Db, maxS11Db;
    std::size_t trials = 0;
};

// A ladder designed elsewhere, as the analysis shows it: the computed circuit, the same with
// standard values, and the requirements it was designed to as a mask.
struct LadderAnalysisDesign {
    std::string title; // two lines: what it is, and its figures
    LadderNetwork network;
    std::optional<LadderNetwork> standard; // with the nearest values of standardSeries
    ESeries standardSeries = ESeries::E24;
    // The inductors' series where it is not standardSeries, which is then the capacitors'.
    std::optional<ESeries> inductorSeries;
    YieldMask mask;         // its limits from the design's pass-band maximum (MaskFor)
    double referenceHz = 0; // the cut-off, for the view the analysis opens with
    // Of a yield run made for this very ladder and its settings; nullopt without one.
    std::optional<LadderEnvelope> envelope;
};

// The series of the design's standard twin as the user reads it: "E24", or "L E12, C E24" when
// the kinds differ.
std::string StandardSeriesText(const LadderAnalysisDesign& design);

// Each kind's series of the design's standard twin.
PartSeries StandardPartSeries(const LadderAnalysisDesign& design);

// How a response keeps a mask.
struct MaskVerdict {
    bool met = false;
    // The least distance inside its limit, dB, over every limit (negative: outside by that much),
    // and where it is; NaN and 0 when there is no limit or the level cannot be computed.
    double worstMarginDb = 0;
    double worstHz = 0;
};

// Checks the network's S21 against every limit, not only where a plot samples it: each band is
// walked at thousands of frequencies packed towards its edge (where a high-pass ripples fastest),
// the edges themselves included; a pass band that goes on is walked to 10^4 times its edge, where
// a high-pass ladder has long settled. met when no level falls outside its limit by more than
// kMaskSlackDb (the yield run's own slack) and every level can be computed.
MaskVerdict CheckMask(const LadderNetwork& network, const YieldMask& mask);

// One line for the user: "Requisiti rispettati: margine minimo 0,00 dB a 1,000 MHz" or
// "Requisiti NON rispettati: 0,35 dB oltre il limite a 1,023 MHz", after who: "Circuito
// calcolato: ...". "non verificabili" when the level cannot be computed; "nessun requisito" for
// an empty mask.
std::string MaskVerdictText(const std::string& who, const MaskVerdict& verdict, bool hasMask);

// The curves of a ladder's analysis, in the order of the legend.
enum class DesignCurve {
    S21,         // dB, 0 in a lossless matched pass band
    S11,         // dB, <= 0: the return loss is its negative
    Phase,       // phase of S21, degrees, continuous
    GroupDelay,  // s
    StandardS21, // the circuit with standard values, dB
};
inline constexpr std::size_t kLadderCurveCount = 5;
using LadderCurveMask = std::array<bool, kLadderCurveCount>;

// Every curve at the same frequencies; NaN where a value cannot be computed (and the standard
// curve everywhere when the design has no standard twin).
struct LadderCurveSet {
    std::vector<double> f; // Hz, ascending
    std::array<std::vector<double>, kLadderCurveCount> values;
    ESeries standardSeries = ESeries::E24;
    std::optional<ESeries> inductorSeries; // as the design's

    const std::vector<double>& Of(DesignCurve curve) const {
        return values[static_cast<std::size_t>(curve)];
    }
};

// The curves of the design at the frequencies f (NetworkSampleAt of the network and its standard
// twin at each).
LadderCurveSet ComputeLadderCurves(const LadderAnalysisDesign& design, std::vector<double> f);

// The legend's name: "S21 (dB)", "S11 (dB)", "Fase di S21 (°)", "Ritardo di gruppo",
// "S21, valori standard E24 (dB)".
std::string LadderCurveName(DesignCurve curve, ESeries series);

// The tracer's line for the visible curves at index: "f = 1,000 MHz · S21 −0,10 dB · S11
// −16,43 dB · fase 123,4° · ritardo 318,3 ns · S21 E24 −0,25 dB"; a value that cannot be
// computed reads "non calcolabile". Empty for an index out of range.
std::string LadderPointReadout(const LadderCurveSet& curves, std::size_t index,
                               const LadderCurveMask& visible);

// Every curve as CSV: the header "frequenza (Hz)", "S21 (dB)", "S11 (dB)", "fase S21 (°)",
// "ritardo di gruppo (s)" and, when the design has a standard twin, "S21 E24 (dB)", then one row
// per frequency, in the style and with the numbers of the analysis' own CSV (AppendCsvNumber; a
// byte order mark first for Italian Excel), '\n' line ends. A value that cannot be
// computed is an empty field: no NaN or infinity is ever written. A reason instead when there is
// no frequency.
ExportText LadderCurvesCsv(const LadderCurveSet& curves, bool withStandard, CsvStyle style);

// The frequencies the exports of a design are taken at: 100 per decade, both ends included,
// from a tenth of the cut-off to ten times it (201 points); empty for a cut-off that is not
// positive and finite or whose decades leave the double range.
std::vector<double> ExportFrequencies(double cutoffHz);

} // namespace lchp
