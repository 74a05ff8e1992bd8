#include "analysis/netlist_export.h"

#include "filter/spice_netlist.h"

namespace lchp {

namespace {

NetlistExport Failure(const std::string& cause) {
    return {std::nullopt, "Netlist non calcolabile: " + cause + ". Nessun file è stato salvato."};
}

// The comment lines that say what the printed level is; ASCII, as the rest of the netlist.
std::string LevelComment(LevelConvention convention) {
    return std::string("* vdb(out) = 20 log10 |V(out) / V(in)|, V(in) = 1 V (Vu/Vg); ") +
           "S21 = vdb(out) + 6.0206 dB (20 log10 2)\n" + "* livello mostrato nella finestra: " +
           (convention == LevelConvention::S21 ? "S21" : "Vu/Vg") + "\n";
}

} // namespace

NetlistExport DesignNetlist(const AnalysisDesign& design, std::optional<ESeries> standardSeries,
                            FrequencyRange view, bool logarithmic, LevelConvention convention) {
    if (!(view.high > 0)) {
        return Failure("la vista non contiene frequenze positive; spostarla oltre 0 Hz o "
                       "premere «Vista iniziale»");
    }
    const auto ladder =
        standardSeries ? StandardLadder(design, *standardSeries) : DesignLadder(design);
    if (!ladder) {
        return Failure(std::string("L o C non ha un valore standard ") +
                       (*standardSeries == ESeries::E12 ? "E12" : "E24"));
    }
    const auto netlist = SpiceNetlist(*ladder, ViewAnalysis(view, logarithmic),
                                      SpiceTitle(design, standardSeries.has_value()));
    if (!netlist) {
        return Failure("R, L e C devono essere positivi e finiti");
    }
    const std::size_t titleEnd = netlist->find('\n') + 1;
    return {netlist->substr(0, titleEnd) + LevelComment(convention) + netlist->substr(titleEnd),
            {}};
}

} // namespace lchp
