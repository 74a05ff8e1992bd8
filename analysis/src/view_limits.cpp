#include "analysis/view_limits.h"

#include <cmath>

namespace lchp {

namespace {

constexpr double kBoundsFactor = 1e3;
constexpr double kNarrowestRatio = 1.0001;
// Of the linear bounds' high end: a thousandth of the initial view's low end.
constexpr double kNarrowestLinearShare = 1e-8;

// [low, high] moved inside [lowest, highest] and at least narrowest wide, all in one scale;
// unchanged when it already is.
AxisSpan Clamp(AxisSpan view, AxisSpan bounds, double narrowest) {
    if (!std::isfinite(view.low) || !std::isfinite(view.high) || view.low >= view.high ||
        view.high - view.low >= bounds.high - bounds.low) {
        return bounds;
    }
    if (view.high - view.low < narrowest) {
        const double middle = view.low / 2 + view.high / 2;
        view = {middle - narrowest / 2, middle + narrowest / 2};
    }
    if (view.low < bounds.low) {
        view = {bounds.low, view.high + (bounds.low - view.low)};
    }
    if (view.high > bounds.high) {
        view = {view.low - (view.high - bounds.high), bounds.high};
    }
    return view;
}

} // namespace

FrequencyRange FrequencyBounds(double Fo, bool logarithmic) {
    const FrequencyRange initial = InitialRange(Fo);
    return {logarithmic ? initial.low / kBoundsFactor : 0, initial.high * kBoundsFactor};
}

FrequencyRange ClampFrequencyView(FrequencyRange view, FrequencyRange bounds, bool logarithmic) {
    if (!logarithmic) {
        const AxisSpan clamped = Clamp({view.low, view.high}, {bounds.low, bounds.high},
                                       bounds.high * kNarrowestLinearShare);
        return {clamped.low, clamped.high};
    }
    if (!(view.low > 0) || !(view.high > 0)) {
        return bounds;
    }
    const AxisSpan logView{std::log(view.low), std::log(view.high)};
    const AxisSpan logBounds{std::log(bounds.low), std::log(bounds.high)};
    const AxisSpan clamped = Clamp(logView, logBounds, std::log(kNarrowestRatio));
    if (clamped.low == logView.low && clamped.high == logView.high) {
        return view; // already showable: not a bit moved by the way through log and exp
    }
    if (clamped.low == logBounds.low && clamped.high == logBounds.high) {
        return bounds;
    }
    // An end that meets a bound is that bound exactly.
    return {clamped.low == logBounds.low ? bounds.low : std::exp(clamped.low),
            clamped.high == logBounds.high ? bounds.high : std::exp(clamped.high)};
}

AxisSpan ClampLevelView(AxisSpan view) {
    return Clamp(view, kLevelBounds, kNarrowestLevelSpan);
}

} // namespace lchp
