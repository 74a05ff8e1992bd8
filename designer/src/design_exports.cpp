#include "designer/design_exports.h"

#include "filter/component_list.h"
#include "filter/spice_netlist.h"
#include "touchstone/ladder_touchstone.h"

#include <cmath>

namespace lchp {

namespace {

constexpr int kPointsPerDecade = 100;

std::string FirstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

} // namespace

std::string ExportFileName(DesignExport kind) {
    switch (kind) {
    case DesignExport::Touchstone:
        return "progetto.s2p";
    case DesignExport::SpiceNetlist:
        return "progetto.cir";
    case DesignExport::CurvesCsv:
    case DesignExport::CurvesCsvItalian:
        return "curve.csv";
    case DesignExport::ComponentsCsv:
    case DesignExport::ComponentsCsvItalian:
        break;
    }
    return "componenti.csv";
}

std::string ExportTitle(const LadderAnalysisDesign& design) {
    std::string title = "Passa-alto LC " + FirstLine(design.title);
    const std::string_view pi = "\u03C0";
    for (std::size_t at = title.find(pi); at != std::string::npos; at = title.find(pi, at)) {
        title.replace(at, pi.size(), "pi");
    }
    return title;
}

ExportText DesignExportText(DesignExport kind, const LadderAnalysisDesign& design,
                            std::string_view fileName) {
    const std::vector<double> frequencies = ExportFrequencies(design.referenceHz);
    if (frequencies.empty()) {
        return Refused("La frequenza di taglio non permette di scegliere le frequenze del file. "
                       "Nessun file è stato scritto.");
    }
    switch (kind) {
    case DesignExport::Touchstone:
        return LadderTouchstone(design.network, frequencies, TouchstoneFormat::RealImaginary,
                                ExportTitle(design));
    case DesignExport::SpiceNetlist: {
        const AcAnalysis sweep{frequencies.front(), frequencies.back(), kPointsPerDecade, true};
        return SpiceScatteringNetlist(design.network, sweep, ExportTitle(design),
                                      TouchstoneNameFor(fileName));
    }
    case DesignExport::CurvesCsv:
    case DesignExport::CurvesCsvItalian: {
        if (const auto problem = NetworkProblem(design.network)) {
            return Refused(*problem + " Nessun file è stato scritto.");
        }
        const CsvStyle style =
            kind == DesignExport::CurvesCsv ? CsvStyle::Scripts : CsvStyle::ItalianExcel;
        return LadderCurvesCsv(ComputeLadderCurves(design, frequencies),
                               design.standard.has_value(), style);
    }
    case DesignExport::ComponentsCsv:
    case DesignExport::ComponentsCsvItalian:
        break;
    }
    return ComponentListCsv(design.network, kind == DesignExport::ComponentsCsv
                                                ? CsvDecimals::DecimalPoint
                                                : CsvDecimals::DecimalComma);
}

} // namespace lchp
