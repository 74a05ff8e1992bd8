#pragma once

#include "analysis/ladder_analysis.h"

#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// What the markers' line says before either is placed.
inline constexpr std::string_view kPlaceMarkersHint =
    "Marcatori: clic sinistro sul grafico per M1, clic destro per M2";

// Where a marker goes after one key press on a view from low to high (Hz): steps of a two
// hundredth of the view's width, ten with Ctrl (fast), to the right for forward; by ratio on a
// logarithmic axis. A marker not yet placed starts in the middle of the view; the result stays
// inside the view. A marker at or below 0 Hz on a logarithmic axis moves by difference.
double MarkerAfterKey(const std::optional<double>& marker, double low, double high,
                      bool logarithmic, bool forward, bool fast);

// The read-out of the ladder page's marker name at f (Hz): "M1: f = 1,000 MHz · S21 −3,01 dB ·
// fase 180,0°" with the visible curves, computed at f itself rather than read off the plot's
// samples; "non calcolabile" where a value cannot be computed.
std::string LadderMarkerText(std::string_view name, const LadderAnalysisDesign& design, double f,
                             const LadderCurveMask& visible);

// From M1 at first to M2 at second (Hz) on the computed circuit: "Δf = 1,000 MHz · ΔdB S21 =
// 2,87 dB", each M2 − M1 with U+2212 for a negative one; "non calcolabile" for a level that cannot
// be computed at either.
std::string LadderMarkersDifference(const LadderAnalysisDesign& design, double first,
                                    double second);

} // namespace lchp
