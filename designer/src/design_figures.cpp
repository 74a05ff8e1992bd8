#include "designer/design_figures.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <cmath>

namespace lchp {

namespace {

// A mismatch loss below this is rounding, not a loss worth a line.
constexpr double kNoLossDb = 1e-9;

std::string Decibels(double value) {
    return FixedText(value, 2, kMinusSign) + " dB";
}

std::string Hertz(double value) {
    return EngineeringText(value, "Hz");
}

} // namespace

double AttenuationAt(const HighPassDesign& design, double f) {
    return design.passBandMaxDb - NetworkSampleAt(design.network, f).s21Db;
}

std::vector<KeyFigure> KeyFigures(const HighPassDesign& design, const HighPassRequest& request,
                                  const std::optional<StopBandRequirement>& stopBand) {
    std::vector<KeyFigure> figures;
    const bool chosen = request.stopBand.has_value();
    figures.push_back(
        {"Ordine", std::to_string(design.order) + (chosen ? " (dai requisiti)" : "")});
    figures.push_back({"Frequenza a \u22123 dB", Hertz(design.minus3dBHz)});
    if (request.approximation == Approximation::Chebyshev) {
        figures.push_back(
            {"Ondulazione in banda passante", ShortestText(request.rippleDb) + " dB"});
        figures.push_back({"Fine dell'ondulazione", Hertz(design.rippleEdgeHz)});
    } else {
        figures.push_back({"Ondulazione in banda passante", "nessuna (massimamente piatta)"});
    }
    if (design.passBandMaxDb < -kNoLossDb) {
        figures.push_back({"Perdita dovuta alle terminazioni", Decibels(-design.passBandMaxDb)});
    }
    if (stopBand) {
        const double attenuation = chosen && design.stopBand
                                       ? design.stopBand->attenuationDb
                                       : AttenuationAt(design, stopBand->stopEdgeHz);
        const double margin = attenuation - stopBand->attenuationDb;
        figures.push_back({"Attenuazione a " + Hertz(stopBand->stopEdgeHz),
                           Decibels(attenuation) + " (margine " + Decibels(margin) +
                               (margin < 0 ? ": requisito non rispettato)" : ")")});
    }
    figures.push_back(
        {"Perdita di ritorno minima in banda", Decibels(design.worstPassReturnLossDb)});
    return figures;
}

} // namespace lchp
