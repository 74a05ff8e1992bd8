#include "analysis/analysis_text.h"

#include "filter/italian_number.h"
#include "filter/key_figures.h"

#include <cmath>

namespace lchp {

namespace {

constexpr const char* kNotComputable = "non calcolabile";

std::string LevelText(double dB) {
    return std::isfinite(dB) ? FixedText(dB, 2, kMinusSign) + " dB" : kNotComputable;
}

std::string LevelText(const std::optional<double>& dB) {
    return dB ? LevelText(*dB) : kNotComputable;
}

std::string FrequencyText(double f) {
    return std::isfinite(f) ? EngineeringText(f, "Hz") : kNotComputable;
}

std::string SignedPercent(double percent) {
    std::string text = percent >= 0 ? "+" : "";
    text += FixedText(percent, 2, kMinusSign);
    return text + " %";
}

std::string StandardLine(const char* name, double value, ESeries series, const char* unit) {
    const std::string head = std::string(name) + (series == ESeries::E12 ? " E12: " : " E24: ");
    const auto standard = NearestStandard(value, series);
    if (!standard) {
        return head + kNotComputable;
    }
    std::string line = head + EngineeringText(standard->value, unit);
    line += " (";
    line += SignedPercent(standard->deviationPercent);
    return line + ")";
}

std::string MarkerText(const char* name, const MarkerReading& marker) {
    return std::string(name) + ": " + FrequencyText(marker.f) + ", " + LevelText(marker.levelDb);
}

} // namespace

std::string KeyFiguresText(const AnalysisDesign& design) {
    const KeyFigures figures = ComputeKeyFigures(DesignLadder(design), design.Fo);
    return "Frequenza a −3 dB: " +
           (figures.cutoff3dB ? FrequencyText(*figures.cutoff3dB) : kNotComputable) +
           "\nOndulazione in banda passante: " + LevelText(figures.rippleDb) +
           "\nLivello a Fo/2: " + LevelText(figures.levelAtHalfFoDb) +
           "\nLivello a Fo/10: " + LevelText(figures.levelAtTenthFoDb) +
           "\nClassica − reale a Fo: " + LevelText(figures.classicMinusRealAtFoDb);
}

std::string StandardValuesText(const AnalysisDesign& design, ESeries series) {
    return StandardLine("L", design.L, series, "H") + "\n" +
           StandardLine("C", design.C, series, "F");
}

MarkerReading ReadMarker(const AnalysisDesign& design, double f) {
    const double level = LadderSampleAt(DesignLadder(design), f).levelDb;
    return {f, std::isfinite(level) ? level : std::nan("")};
}

std::string MarkersText(const std::optional<MarkerReading>& first,
                        const std::optional<MarkerReading>& second) {
    if (!first && !second) {
        return "Marcatori: clic sinistro sul grafico per M1, clic destro per M2";
    }
    std::string text;
    if (first) {
        text += MarkerText("M1", *first);
    }
    if (second) {
        text += (first ? " · " : "") + MarkerText("M2", *second);
    }
    if (first && second) {
        text += " · Δf = " + FrequencyText(second->f - first->f) +
                " · ΔdB = " + LevelText(second->levelDb - first->levelDb);
    }
    return text;
}

} // namespace lchp
