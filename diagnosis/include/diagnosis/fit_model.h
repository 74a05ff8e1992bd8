#pragma once

#include "filter/ladder_network.h"
#include "filter/part_loss.h"

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace lchp {

enum class StrayCapacitance { None, SharedByNodes, PerNode };

// What the fit may change besides every inductance and capacitance of the design.
struct FitModelOptions {
    bool inductorQ = true; // fit each inductor's Q
    // The Q an inductor starts from when the design gives it none (an ideal inductor).
    double startQ = 100;
    // How the fitted Q sets the loss at other frequencies. The default holds the resistance at its
    // value at qFrequencyHz, as a coil's winding resistance is; the Q shown is the one there.
    QLaw qLaw = QLaw::ResistanceAtQFrequency;
    double qFrequencyHz = 0; // Hz; 0: the design's cut-off
    // Capacitances from every node of the ladder to ground (the wiring's and the parts' own),
    // fitted from strayStartF: none, one value for every node, or one per node. One per node is
    // seldom determined: a node between two series capacitors can trade its stray capacitance for
    // a change of impedance level inside the ladder (a capacitive Norton transformation) that
    // leaves the S-parameters as they are, and the fit then says so.
    StrayCapacitance strayCapacitance = StrayCapacitance::None;
    double strayStartF = 1e-12; // F
};

// What one fitted parameter stands for.
enum class FitQuantity { Value, InductorQ, StrayCapacitance };

struct FitParameter {
    FitQuantity quantity;
    ElementKind kind; // of the element; Capacitor for a stray capacitance
    // Value and InductorQ: the index of the element in the design; StrayCapacitance: the node,
    // 1 at the source port and one more after each series element, or 0 for a value shared by
    // every node.
    std::size_t index;
    std::string name; // "L1", "C2"; "Q di L1"; "Cp nodo 2", "Cp per nodo"
    double start;     // H, F, or the Q: where the fit starts
    // The start is the design's own (every value, a Q the design states), not an assumption (the
    // options' Q, a stray capacitance's start).
    bool fromDesign;
};

// The design and the parameters a fit changes in it. The fit works in x_i = ln(value_i / start_i),
// so every value stays above 0 and every step is relative.
struct FitModel {
    LadderNetwork design;
    FitModelOptions options; // qFrequencyHz resolved to a frequency above 0
    std::vector<FitParameter> parameters;
};

// The parameters of the design: every element's value, then each inductor's Q (when asked), then
// the stray capacitance shared by the nodes or those of each node (when asked). An inductor keeps
// its design loss law and frequency when it has a finite Q; its series resistance stays as
// designed, as do the capacitors' losses. cutoffHz: where the Q is stated unless options name a
// frequency. The design must be sound (NetworkProblem gives nullopt).
FitModel MakeFitModel(const LadderNetwork& design, double cutoffHz, const FitModelOptions& options);

// The ladder the parameters x give (x.size() == parameters.size(), x_i = ln(value_i / start_i)),
// between port references r1 and r2 (ohm): the design's elements with the fitted values and Q,
// and a shunt capacitor for each node's stray capacitance after the shunt elements of the node.
LadderNetwork ModelNetwork(const FitModel& model, std::span<const double> x, double r1, double r2);

} // namespace lchp
