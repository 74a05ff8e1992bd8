#pragma once

#include "analysis/ladder_analysis.h"
#include "synthesis/high_pass_design.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// Two lines naming the design: "Chebyshev 0,1 dB, N = 5, forma T\nfc = 1,000 MHz (fine
// dell'ondulazione) · RS = 50,00 Ω · RL = 50,00 Ω".
std::string LadderDesignTitle(const HighPassDesign& design, const HighPassRequest& request);

// What the analysis is handed for the design: its title, the network, the same with the
// nearest values of series, and the mask of its requirements (MaskFor).
LadderAnalysisDesign AnalysisOf(const HighPassDesign& design, const HighPassRequest& request,
                                const std::optional<StopBandRequirement>& stopBand, ESeries series);

} // namespace lchp
