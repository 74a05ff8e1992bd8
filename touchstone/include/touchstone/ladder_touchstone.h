#pragma once

#include "filter/export_text.h"
#include "filter/ladder_network.h"
#include "touchstone/touchstone_writer.h"

#include <span>
#include <string_view>

namespace lchp {

// The .s2p file of the ladder at the given frequencies (Hz, ascending), its port references being
// the source and load resistances: TouchstoneText of ScatteringAt at each frequency. A reason
// instead when the network cannot be evaluated (NetworkProblem's sentence) or TouchstoneText
// gives one.
ExportText LadderTouchstone(const LadderNetwork& network, std::span<const double> frequencies,
                            TouchstoneFormat format, std::string_view title);

} // namespace lchp
