#include "report/bill_of_materials.h"

#include "filter/engineering.h"
#include "filter/number_text.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace lchp {

namespace {

std::string Value(double value, CsvDecimals style) {
    std::string text = NumberToText(value);
    if (style == CsvDecimals::DecimalComma) {
        std::replace(text.begin(), text.end(), '.', ',');
    }
    return text;
}

std::string Row(std::initializer_list<std::string> fields, char separator) {
    std::string row;
    for (const std::string& field : fields) {
        if (!row.empty()) {
            row += separator;
        }
        row += field;
    }
    return row + "\n";
}

} // namespace

ExportText BillOfMaterialsCsv(const LadderNetwork& network, PartSeries series,
                              const Tolerances& tolerances, CsvDecimals style) {
    if (const auto problem = NetworkProblem(network)) {
        return Refused(*problem + " Nessun file è stato scritto.");
    }
    const char separator = style == CsvDecimals::DecimalComma ? ';' : ',';
    std::string text = Row({"sigla", "componente", "collegamento", "valore calcolato",
                            "valore standard", "serie", "u.m.", "tolleranza (%)", "Q",
                            "legge del Q", "frequenza del Q (Hz)", "resistenza serie (ohm)"},
                           separator);
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const bool inductor = element.kind == ElementKind::Inductor;
        const ESeries kindSeries = SeriesFor(element.kind, series);
        const auto standard = NearestStandard(element.value, kindSeries);
        const bool hasQ = element.loss.q != kIdealQ;
        const bool constantQ = element.loss.qLaw == QLaw::ConstantQ;
        text += Row({Designator(network, i), inductor ? "induttore" : "condensatore",
                     element.placement == Placement::Shunt ? "parallelo" : "serie",
                     Value(element.value, style), standard ? Value(standard->value, style) : "",
                     std::string(ESeriesName(kindSeries)), inductor ? "H" : "F",
                     Value(TolerancePercentFor(element.kind, tolerances), style),
                     hasQ ? Value(element.loss.q, style) : "",
                     hasQ ? (constantQ ? "Q costante" : "resistenza fissa") : "",
                     hasQ && !constantQ ? Value(element.loss.qFrequencyHz, style) : "",
                     Value(element.loss.seriesR, style)},
                    separator);
    }
    return Exported(std::move(text));
}

} // namespace lchp
