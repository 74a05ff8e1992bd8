#pragma once

#include "analysis/analysis_design.h"
#include "analysis/level_convention.h"
#include "filter/engineering.h"

#include <optional>
#include <string>

namespace lchp {

// A netlist for "Esporta", or why none can be written.
struct NetlistExport {
    std::optional<std::string> text; // the netlist, when one can be written
    std::string failure;             // otherwise the user's message, naming the cause
};

// The SPICE netlist of the design's circuit, with its computed L and C or (series given) the
// nearest standard ones, and an .ac sweep over the view (ViewAnalysis). Comment lines under the
// title say that vdb(out) is the level of V_load / V_source and how S21 follows from it, and which
// convention the window showed. The failure names the view when it holds no positive frequency,
// the series when L or C has no standard value, and R, L and C otherwise; it ends in "Nessun file
// è stato salvato.".
NetlistExport DesignNetlist(const AnalysisDesign& design, std::optional<ESeries> standardSeries,
                            FrequencyRange view, bool logarithmic, LevelConvention convention);

} // namespace lchp
