#pragma once

#include "analysis/ladder_analysis.h"
#include "synthesis/high_pass_design.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// The requirements a design was made to, as limits on S21 under its pass band's maximum
// (passBandMaxDb): from the cut-off up at least the level the cut-off means (the ripple, or
// -10 log10 2 dB at a -3 dB cut-off; for a Chebyshev cut at -3 dB, the ripple as well from its
// ripple edge up), and, when stopBand is given, from 0 Hz to its edge at most its attenuation.
std::vector<MaskLimit> DesignMask(const HighPassDesign& design, const HighPassRequest& request,
                                  const std::optional<StopBandRequirement>& stopBand);

// Two lines naming the design: "Chebyshev 0,1 dB, N = 5, forma T\nfc = 1,000 MHz (fine
// dell'ondulazione) · RS = 50,00 Ω · RL = 50,00 Ω".
std::string LadderDesignTitle(const HighPassDesign& design, const HighPassRequest& request);

// What the analysis is handed for the design: its title, the network, the same with the
// nearest values of series, and the mask.
LadderAnalysisDesign AnalysisOf(const HighPassDesign& design, const HighPassRequest& request,
                                const std::optional<StopBandRequirement>& stopBand, ESeries series);

} // namespace lchp
