#include "designer/element_table.h"

#include "filter/italian_number.h"

namespace lchp {

namespace {

const char* UnitOf(const LadderElement& element) {
    return element.kind == ElementKind::Inductor ? "H" : "F";
}

std::string KindText(const LadderElement& element) {
    std::string text = element.kind == ElementKind::Inductor ? "Induttore" : "Condensatore";
    text += element.placement == Placement::Shunt ? " in parallelo" : " in serie";
    return text;
}

// "+3,00 %", "−5,76 %", "0,00 %": two decimals, always signed so that the direction reads at a
// glance.
std::string DeviationText(double percent) {
    const std::string digits = FixedText(percent, 2, kMinusSign);
    std::string text;
    if (!digits.starts_with(kMinusSign)) {
        text = "+";
    }
    text += digits;
    text += " %";
    return text;
}

} // namespace

std::vector<ElementRow> ElementRows(const LadderNetwork& network, ESeries series) {
    std::vector<ElementRow> rows;
    rows.reserve(network.elements.size());
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        ElementRow row{Designator(network, i), KindText(element),
                       EngineeringText(element.value, UnitOf(element)), "non disponibile", ""};
        if (const std::optional<StandardValue> standard = NearestStandard(element.value, series)) {
            row.standard = EngineeringText(standard->value, UnitOf(element));
            row.deviation = DeviationText(standard->deviationPercent);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ElementRow> ElementRows(const LadderNetwork& network, PartSeries series) {
    std::vector<ElementRow> rows = ElementRows(network, series.capacitors);
    const std::vector<ElementRow> inductors = ElementRows(network, series.inductors);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (network.elements[i].kind == ElementKind::Inductor) {
            rows[i] = inductors[i];
        }
    }
    return rows;
}

std::optional<LadderNetwork> StandardNetwork(const LadderNetwork& network, ESeries series) {
    LadderNetwork standard = network;
    for (LadderElement& element : standard.elements) {
        const std::optional<StandardValue> nearest = NearestStandard(element.value, series);
        if (!nearest) {
            return std::nullopt;
        }
        element.value = nearest->value;
    }
    return standard;
}

} // namespace lchp
