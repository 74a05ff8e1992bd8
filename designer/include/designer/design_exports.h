#pragma once

#include "analysis/ladder_analysis.h"
#include "filter/export_text.h"

#include <string>
#include <string_view>

namespace lchp {

// The files "Progetto" writes on request.
enum class DesignExport {
    Touchstone,           // .s2p, S-parameters as real and imaginary parts
    SpiceNetlist,         // .cir with .ac and .sp; ngspice runs it and writes the .s2p beside it
    CurvesCsv,            // S21, S11, phase, group delay (and S21 with standard values)
    CurvesCsvItalian,     // the same for a spreadsheet set to Italian
    ComponentsCsv,        // the element list
    ComponentsCsvItalian, // the same for a spreadsheet set to Italian
};

// The name a file of kind is offered under, and its suffix: "progetto.s2p" ...
std::string ExportFileName(DesignExport kind);

// The ASCII title the files carry: "Passa-alto LC Chebyshev 0,1 dB, N = 5, forma T" from the
// first line of the design's title, pi written "pi".
std::string ExportTitle(const LadderAnalysisDesign& design);

// The whole file of kind for the design, or the reason there is none. Curves and S-parameters
// are taken at ExportFrequencies of the design's cut-off (a decade either side, 100 points a
// decade), the netlist's sweeps over the same span; fileName is the netlist's own name, for the
// Touchstone file ngspice writes beside it (TouchstoneNameFor).
ExportText DesignExportText(DesignExport kind, const LadderAnalysisDesign& design,
                            std::string_view fileName);

} // namespace lchp
