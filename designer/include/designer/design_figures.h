#pragma once

#include "synthesis/high_pass_design.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One key figure: its name and its value as the user reads them.
struct KeyFigure {
    std::string name;  // "Frequenza a −3 dB"
    std::string value; // "850,4 kHz"
};

// The key figures of a design made for request: the order (and whether the stop band chose it),
// the -3 dB frequency, for Chebyshev the ripple and the ripple edge beside it, the loss the
// terminations force when there is one, the attenuation at the stop edge with its margin (when
// stopBand is given: from the design's own figures when the synthesis chose the order, from the
// ladder's response otherwise), and the worst pass-band return loss. Levels in dB with two
// decimals, frequencies with 4 significant digits and an SI prefix, U+2212 for a minus sign.
std::vector<KeyFigure> KeyFigures(const HighPassDesign& design, const HighPassRequest& request,
                                  const std::optional<StopBandRequirement>& stopBand);

// The attenuation of the design at f (Hz), dB under its pass band's maximum, from the ladder's
// response; NaN where it cannot be computed.
double AttenuationAt(const HighPassDesign& design, double f);

} // namespace lchp
