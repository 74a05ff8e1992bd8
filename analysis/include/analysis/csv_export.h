#pragma once

#include "analysis/analysis_curves.h"

#include <string>

namespace lchp {

// The visible curves as CSV: one header row ("frequenza (Hz)" first, then the curves' names in
// legend order), then one row per frequency; comma separator, '.' decimal point, shortest texts
// that read back to the same doubles, '\n' line ends. A value that cannot be computed is an empty
// field: no NaN or infinity is ever written.
std::string CurvesCsv(const CurveSet& curves, const CurveMask& visible, ESeries series);

} // namespace lchp
