#include "designer/design_analysis.h"

#include "designer/element_table.h"
#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <cmath>

namespace lchp {

namespace {

bool IsChebyshev(const HighPassRequest& request) {
    return request.approximation == Approximation::Chebyshev;
}

} // namespace

std::string LadderDesignTitle(const HighPassDesign& design, const HighPassRequest& request) {
    std::string title = IsChebyshev(request) ? "Chebyshev " + ShortestText(request.rippleDb) + " dB"
                                             : std::string("Butterworth");
    title += ", N = " + std::to_string(design.order) + ", forma ";
    title += request.form == LadderForm::Pi ? "\u03C0" : "T";
    title += "\nfc = " + EngineeringText(request.cutoffHz, "Hz");
    if (IsChebyshev(request)) {
        title += request.cutoffMeaning == CutoffMeaning::RippleEdge ? " (fine dell'ondulazione)"
                                                                    : " (a \u22123 dB)";
    }
    title += " \u00B7 RS = " + EngineeringText(design.network.sourceR, "\u03A9");
    title += " \u00B7 RL = " + EngineeringText(design.network.loadR, "\u03A9");
    return title;
}

LadderAnalysisDesign AnalysisOf(const HighPassDesign& design, const HighPassRequest& request,
                                const std::optional<StopBandRequirement>& stopBand,
                                ESeries series) {
    LadderAnalysisDesign analysis;
    analysis.title = LadderDesignTitle(design, request);
    analysis.network = design.network;
    analysis.standard = StandardNetwork(design.network, series);
    analysis.standardSeries = series;
    analysis.mask = MaskFor(request, design, stopBand);
    analysis.referenceHz = request.cutoffHz;
    return analysis;
}

} // namespace lchp
