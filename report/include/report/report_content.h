#pragma once

#include "design_file/design_document.h"
#include "filter/ladder_network.h"
#include "tolerance/yield_mask.h"
#include "tolerance/yield_run.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One line of a table of the report: what, and its value as the user reads it.
struct ReportLine {
    std::string label;
    std::string value;
};

// One component of the report's list, every cell as the user reads it.
struct ReportComponent {
    std::string designator; // "L1"
    std::string kind;       // "Induttore in parallelo"
    std::string exact;      // "6,939 µH"
    std::string standard;   // "6,800 µH (E6)"; "non disponibile" without one
    std::string deviation;  // "−2,0 %"; empty without a standard value
    std::string loss;       // "Q 80 a 1,000 MHz + 50,00 mΩ"; "ideale"
};

// The curves the report plots, at the same frequencies: S21 and S11 of the ladder as designed
// (with its losses), S21 with standard values, the envelope of a yield run when there is one,
// and the mask.
struct ReportPlot {
    std::vector<double> frequencies; // Hz, ascending
    std::vector<double> s21Db, s11Db, standardS21Db;
    std::vector<double> envelopeMinS21Db, envelopeMaxS21Db; // empty without a run
    YieldMask mask;
};

// What the one-page report says.
struct ReportContent {
    std::string title;                    // "Filtro passa-alto Chebyshev 0,1 dB, N = 5, forma π"
    std::vector<ReportLine> requirements; // cut-off, order, stop band, terminations, series
    LadderNetwork network;                // as designed, with its losses: for the schematic
    std::vector<ReportComponent> components;
    std::vector<ReportLine>
        figures;                   // of the ladder with losses, and the shift standard values give
    std::vector<ReportLine> yield; // empty without a run
    std::vector<std::string> ranking; // "L3: fc −0,98 %/%, RL 0,41 dB/%"; empty without a run
    ReportPlot plot;
    std::string footer; // "Progettato il 12/12/2026 con LC high-pass 1.0.0"
};

// The figures of a ladder with its losses over the pass band from cutoffHz (-3 dB frequency,
// worst return loss, insertion loss, the loss the parts add) and the shift standard values of
// series give, each as the user reads it; empty when the figures cannot be computed.
std::vector<ReportLine> RealPartsFigureLines(const LadderNetwork& network, PartSeries series,
                                             double cutoffHz);

// The parts of a ladder ranked by influence (RankByInfluence over the pass band from cutoffHz),
// one line each: "L3: f−3dB −0,980 %/%, RL 0,410 dB/%"; empty when there is no ranking.
std::vector<std::string> InfluenceLines(const LadderNetwork& network, double cutoffHz,
                                        const Tolerances& tolerances);

// What the report is made from: the design as a file keeps it, the result of a yield run for its
// settings when one was made (with the frequencies it ran at), and the date and program version
// to print.
struct ReportInput {
    DesignDocument document;
    std::optional<YieldResult> yield;
    std::vector<double> yieldFrequencies; // Hz, those of the run
    std::string date;
    std::string programVersion;
};

// The report of the input's design; nullopt when its requirements give no design or a run's
// result does not match its frequencies.
std::optional<ReportContent> BuildReport(const ReportInput& input);

} // namespace lchp
