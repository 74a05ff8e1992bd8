#include "analysis/analysis_text.h"

#include "analysis/si_text.h"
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
    return std::isfinite(f) ? SiText(f, "Hz") : kNotComputable;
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
    std::string line = head + SiText(standard->value, unit);
    line += " (";
    line += SignedPercent(standard->deviationPercent);
    return line + ")";
}

std::string MarkerText(const char* name, const MarkerReading& marker, LevelConvention convention) {
    return std::string(name) + ": " + FrequencyText(marker.f) + ", " +
           ConventionShortName(convention) + " " + LevelText(marker.levelDb);
}

std::optional<double> InConvention(const std::optional<double>& levelDb,
                                   LevelConvention convention) {
    if (!levelDb || convention == LevelConvention::LoadOverSource) {
        return levelDb;
    }
    return *levelDb + kS21OverLoadDb;
}

// Half the pass band's power in V_load / V_source between equal terminations:
// 20 log10 (1/2) + 10 log10 (1/2) dB.
constexpr double kCutoffLoadOverSourceDb = -1.5 * kS21OverLoadDb;

} // namespace

std::string KeyFiguresText(const AnalysisDesign& design, LevelConvention convention) {
    const KeyFigures figures = ComputeKeyFigures(DesignLadder(design), design.Fo);
    const std::string level = "Livello " + ConventionShortName(convention);
    const std::string cutoffAt = convention == LevelConvention::S21
                                     ? std::string("Frequenza a −3 dB: ")
                                     : "Frequenza a −3 dB (" +
                                           FixedText(kCutoffLoadOverSourceDb, 2, kMinusSign) +
                                           " dB Vu/Vg): ";
    return "Livelli: " + ConventionName(convention) + "\n" + cutoffAt +
           (figures.cutoff3dB ? FrequencyText(*figures.cutoff3dB) : kNotComputable) +
           "\nOndulazione in banda passante: " + LevelText(figures.rippleDb) + "\n" + level +
           " a Fo/2: " + LevelText(InConvention(figures.levelAtHalfFoDb, convention)) + "\n" +
           level + " a Fo/10: " + LevelText(InConvention(figures.levelAtTenthFoDb, convention)) +
           "\nClassica − reale a Fo: " + LevelText(figures.classicMinusRealAtFoDb);
}

std::string StandardValuesText(const AnalysisDesign& design, ESeries series) {
    return StandardLine("L", design.L, series, "H") + "\n" +
           StandardLine("C", design.C, series, "F");
}

MarkerReading ReadMarker(const AnalysisDesign& design, double f, LevelConvention convention) {
    const std::optional<double> level =
        InConvention(LadderSampleAt(DesignLadder(design), f).levelDb, convention);
    return {f, std::isfinite(*level) ? *level : std::nan("")};
}

std::string MarkersText(const std::optional<MarkerReading>& first,
                        const std::optional<MarkerReading>& second, LevelConvention convention) {
    if (!first && !second) {
        return "Marcatori: clic sinistro sul grafico per M1, clic destro per M2";
    }
    std::string text;
    if (first) {
        text += MarkerText("M1", *first, convention);
    }
    if (second) {
        text += (first ? " · " : "") + MarkerText("M2", *second, convention);
    }
    if (first && second) {
        text += " · Δf = " + FrequencyText(second->f - first->f) +
                " · ΔdB = " + LevelText(second->levelDb - first->levelDb);
    }
    return text;
}

std::string SheetSideText(const AnalysisDesign& design, ESeries series, LevelConvention convention,
                          const std::optional<double>& first, const std::optional<double>& second) {
    std::string text = "Componenti\nR = " + SiText(design.R, "Ω") + " (sorgente e carico)\n";
    if (design.cells == 2) {
        text += "L = " + SiText(design.L, "H") +
                " (2 induttanze esterne), L / 2 = " + SiText(design.L / 2, "H") +
                " (centrale)\nC = " + SiText(design.C, "F") + " (2 condensatori)";
    } else {
        text += "L = " + SiText(design.L, "H") + " (2 induttanze)\nC = " + SiText(design.C, "F");
    }
    text += "\n\nCircuito reale\n" + KeyFiguresText(design, convention);
    text += "\n\nValori standard più vicini\n" + StandardValuesText(design, series);
    if (first || second) {
        std::optional<MarkerReading> readings[2];
        if (first) {
            readings[0] = ReadMarker(design, *first, convention);
        }
        if (second) {
            readings[1] = ReadMarker(design, *second, convention);
        }
        std::string markers = MarkersText(readings[0], readings[1], convention);
        for (std::size_t at = markers.find(" · "); at != std::string::npos;
             at = markers.find(" · ", at)) {
            markers.replace(at, std::string_view(" · ").size(), "\n");
        }
        text += "\n\nMarcatori\n" + markers;
    }
    return text;
}

} // namespace lchp
