#include "filter/standard_parts.h"

namespace lchp {

ESeries SeriesFor(ElementKind kind, PartSeries series) {
    return kind == ElementKind::Inductor ? series.inductors : series.capacitors;
}

std::optional<LadderNetwork> StandardPartsNetwork(const LadderNetwork& network, PartSeries series) {
    LadderNetwork standard = network;
    for (LadderElement& element : standard.elements) {
        const std::optional<StandardValue> nearest =
            NearestStandard(element.value, SeriesFor(element.kind, series));
        if (!nearest) {
            return std::nullopt;
        }
        element.value = nearest->value;
    }
    return standard;
}

std::optional<StandardValuesShift> ShiftOfStandardValues(const LadderNetwork& network,
                                                         PartSeries series, PassBand band) {
    const std::optional<LadderNetwork> standard = StandardPartsNetwork(network, series);
    if (!standard) {
        return std::nullopt;
    }
    const std::optional<NetworkFigures> exact = ComputeNetworkFigures(network, band);
    const std::optional<NetworkFigures> built = ComputeNetworkFigures(*standard, band);
    if (!exact || !built) {
        return std::nullopt;
    }
    StandardValuesShift shift{*exact, *built, std::nullopt,
                              built->worstReturnLossDb - exact->worstReturnLossDb};
    if (exact->minus3dBHz && built->minus3dBHz) {
        shift.minus3dBShiftPercent =
            (*built->minus3dBHz - *exact->minus3dBHz) / *exact->minus3dBHz * 100;
    }
    return shift;
}

} // namespace lchp
