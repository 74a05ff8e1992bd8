#include "analysis/ladder_markers.h"

#include "analysis/si_text.h"
#include "filter/italian_number.h"

#include <algorithm>
#include <cmath>

namespace lchp {

namespace {

// One key press moves a marker by this share of the view's width (of its logarithm on a
// logarithmic axis); a fast press by ten of them.
constexpr double kMarkerKeyStep = 1.0 / 200;

} // namespace

double MarkerAfterKey(const std::optional<double>& marker, double low, double high,
                      bool logarithmic, bool forward, bool fast) {
    const double steps = (forward ? 1 : -1) * kMarkerKeyStep * (fast ? 10 : 1);
    double moved = 0;
    if (!marker) {
        moved = logarithmic ? std::sqrt(low) * std::sqrt(high) : low / 2 + high / 2;
    } else if (logarithmic && *marker > 0) {
        moved = *marker * std::pow(high / low, steps);
    } else {
        moved = *marker + (high - low) * steps;
    }
    return std::clamp(moved, low, high);
}

std::string LadderMarkerText(std::string_view name, const LadderAnalysisDesign& design, double f,
                             const LadderCurveMask& visible) {
    return std::string(name) + ": " +
           LadderPointReadout(ComputeLadderCurves(design, {f}), 0, visible);
}

std::string LadderMarkersDifference(const LadderAnalysisDesign& design, double first,
                                    double second) {
    const LadderCurveSet at = ComputeLadderCurves(design, {first, second});
    const std::vector<double>& s21 = at.Of(DesignCurve::S21);
    const double difference = s21[1] - s21[0];
    return "\u0394f = " + SiText(second - first, "Hz") + " \u00B7 \u0394dB S21 = " +
           (std::isfinite(difference) ? FixedText(difference, 2, kMinusSign) + " dB"
                                      : std::string("non calcolabile"));
}

} // namespace lchp
