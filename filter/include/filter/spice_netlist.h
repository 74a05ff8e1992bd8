#pragma once

#include "filter/export_text.h"
#include "filter/ladder.h"
#include "filter/ladder_network.h"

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

// The same netlist for any ladder, its elements named by Designator ("L1", "C2", ...) and placed
// from node "n1" after the source resistance RS to node "out" across the load resistance RL: a
// shunt element from its node to ground, a series element to the next node ("n2", ...); with no
// series element every element stands across "out". An element with losses goes to a node of its
// own ("L1_loss") and its loss resistance ("R_L1") from there to where the element ends: a number,
// or for a constant Q an expression of ngspice's frequency variable hertz, so that the simulator
// sees the same resistance at every frequency. V(out) is VoltageTransfer at each frequency. A
// reason instead when the network cannot be evaluated (NetworkProblem's sentence), a resistance
// or value is subnormal (a simulator may read it as 0), a loss resistance or its coefficient is
// subnormal or overflows, or the analysis is outside the limits of AcAnalysis.
ExportText SpiceNetlist(const LadderNetwork& network, const AcAnalysis& analysis,
                        std::string_view title);

// A netlist of the ladder between two S-parameter ports that ngspice-39 runs as it is in batch
// mode: port 1 is V1 at node "in" ("portnum 1 z0" RS: the source resistance is the port's own),
// port 2 is V2 at node "out" ("portnum 2 z0" RL), so the .ac sweep gives V(out) as SpiceNetlist
// does; the .sp sweep over the same frequencies gives S_1_1 ... S_2_2, and a .control block runs
// both, writes them with wrs2p to touchstoneFile (17 significant digits) and quits. ngspice reads the
// netlist in lower case, so the name is written, and the file comes out, in lower case. The
// option line of that file holds one reference, RS ("Rbase"): a comment says so when RL differs.
// A reason instead where SpiceNetlist gives one, or when touchstoneFile is empty, longer than 100
// bytes, begins with '-' or '.' or holds anything but ASCII letters, digits, '.', '_', '-', '+'.
ExportText SpiceScatteringNetlist(const LadderNetwork& network, const AcAnalysis& analysis,
                                  std::string_view title, std::string_view touchstoneFile);

// A name SpiceScatteringNetlist accepts for the Touchstone file beside a netlist file: the
// netlist's file name (no folder) without its extension, letters and digits kept, anything else
// turned into '_', in lower case, with ".s2p": "Filtro 5° ordine.cir" -> "filtro_5__ordine.s2p"
// (one '_' per character). An empty or unusable name gives "ladder.s2p".
std::string TouchstoneNameFor(std::string_view netlistFile);

} // namespace lchp
