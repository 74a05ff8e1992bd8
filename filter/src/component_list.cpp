#include "filter/component_list.h"

#include "filter/number_text.h"

#include <algorithm>
#include <array>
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

std::string Row(const std::array<std::string, 5>& fields, char separator) {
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

ExportText ComponentListCsv(const LadderNetwork& network, CsvDecimals style) {
    if (const auto problem = NetworkProblem(network)) {
        return Refused(*problem + " Nessun file è stato scritto.");
    }
    const char separator = style == CsvDecimals::DecimalComma ? ';' : ',';
    std::string text = Row({"sigla", "componente", "collegamento", "valore", "u.m."}, separator);
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const bool inductor = element.kind == ElementKind::Inductor;
        text += Row({Designator(network, i), inductor ? "induttore" : "condensatore",
                     element.placement == Placement::Shunt ? "parallelo" : "serie",
                     Value(element.value, style), inductor ? "H" : "F"},
                    separator);
    }
    return Exported(std::move(text));
}

} // namespace lchp
