#pragma once

#include "filter/ladder.h"

#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The small-signal sweep a netlist asks the simulator for, as in a SPICE .ac line.
struct AcAnalysis {
    double fStart;    // Hz, > 0
    double fStop;     // Hz, > fStart
    int points;       // points per decade when logarithmic, in all when linear: 1 to 1000000
    bool logarithmic; // ".ac dec" when true, ".ac lin" otherwise
};

// Node names of the netlist, for a test or a user who adds a .print or a .control block.
inline constexpr std::string_view kSpiceSourceNode = "in";  // source: AC 1 V against ground (0)
inline constexpr std::string_view kSpiceOutputNode = "out"; // across the load resistance

// A SPICE netlist of the ladder that ngspice runs as it is in batch mode (ngspice -b file.cir):
// the title on the first line (control characters made blanks, a blank in front of a leading '*'
// or '.', an empty title becomes a default one), an AC source of 1 V at node "in", the source
// resistance, the shunt inductors and series capacitors, the load resistance ending at node "out",
// the .ac line, a .print of vdb(out) and vp(out) (dB, radians), and .end. As the source is 1 V,
// V(out) is LadderResponse at each frequency. Numbers are written with all the digits that read
// back to the same double. nullopt when no sound netlist can be written: R, L or C not finite, not
// positive or subnormal, L / 2 subnormal, a count of cells other than 1 or 2, or an analysis
// outside the limits above. A netlist never carries a NaN or an infinity.
std::optional<std::string> SpiceNetlist(const Ladder& ladder, const AcAnalysis& analysis,
                                        std::string_view title);

} // namespace lchp
