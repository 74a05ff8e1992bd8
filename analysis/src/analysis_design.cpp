#include "analysis/analysis_design.h"

#include "filter/design.h"

#include <cmath>

namespace lchp {

AnalysisDesign AnalysisDesignOf(const FilterState& state, std::string_view typeText,
                                std::string_view cellsText) {
    return {typeText == "Chebyschev", CellCount(cellsText), state.Fo, state.R, state.L, state.C};
}

Ladder DesignLadder(const AnalysisDesign& design) {
    return {design.R, design.L, design.C, design.cells};
}

std::optional<Ladder> StandardLadder(const AnalysisDesign& design, ESeries series) {
    const auto L = NearestStandard(design.L, series);
    const auto C = NearestStandard(design.C, series);
    if (!L || !C) {
        return std::nullopt;
    }
    return Ladder{design.R, L->value, C->value, design.cells};
}

std::string DesignTitle(const AnalysisDesign& design) {
    return std::string(design.chebyschev ? "Chebyschev" : "Butterworth") +
           (design.cells == 2 ? ", 2 cellule" : ", 1 cellula") +
           "\nFo = " + EngineeringText(design.Fo, "Hz") +
           " · R = " + EngineeringText(design.R, "Ω") + " · L = " + EngineeringText(design.L, "H") +
           " · C = " + EngineeringText(design.C, "F");
}

FrequencyRange InitialRange(double Fo) {
    // A log axis needs both ends positive, and zooming out from them must stay in range.
    if (std::isfinite(Fo) && Fo >= 1e-199 && Fo <= 1e199) {
        return {Fo / 10, Fo * 10};
    }
    return {1, 1e6};
}

AcAnalysis ViewAnalysis(FrequencyRange view, bool logarithmic) {
    if (logarithmic) {
        return {view.low, view.high, 100, true};
    }
    return {view.low > 0 ? view.low : view.high / 1000, view.high, 1001, false};
}

std::string SpiceTitle(const AnalysisDesign& design, bool standardValues) {
    return std::string("Passa-alto LC ") + (design.chebyschev ? "Chebyschev" : "Butterworth") +
           (design.cells == 2 ? ", 2 cellule" : ", 1 cellula") +
           (standardValues ? ", valori standard" : ", valori calcolati");
}

} // namespace lchp
