#pragma once

#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"

namespace lchp {

// How far the analysis plot may be zoomed and panned: beyond these a view shows nothing more
// and its curves reach pixel coordinates that take the painter seconds to stroke.

// The frequencies a view of a design with cut-off Fo may span (Hz): from a thousandth of the low
// end of InitialRange(Fo) to a thousand times its high end on a logarithmic axis, from 0 to that
// high end on a linear one.
FrequencyRange FrequencyBounds(double Fo, bool logarithmic);

// view moved inside bounds, kept as it is when it already lies there and is wide enough. A view
// wider than bounds becomes bounds; a narrower one than a ratio of 1.0001 (logarithmic) or a
// width of bounds.high / 1e8 (linear, a thousandth of the initial low end) is widened about its
// middle; one with a non-finite or, on a logarithmic axis, non-positive end becomes bounds.
FrequencyRange ClampFrequencyView(FrequencyRange view, FrequencyRange bounds, bool logarithmic);

// The level (dB) a view may show: -500 to +100 dB, at least 0.01 dB high.
inline constexpr AxisSpan kLevelBounds{-500, 100};
inline constexpr double kNarrowestLevelSpan = 0.01;

// view moved inside kLevelBounds and widened to kNarrowestLevelSpan as above; a view with a
// non-finite end becomes kLevelBounds.
AxisSpan ClampLevelView(AxisSpan view);

} // namespace lchp
