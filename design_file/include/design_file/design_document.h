#pragma once

#include "filter/ladder_network.h"
#include "filter/part_loss.h"
#include "filter/standard_parts.h"
#include "synthesis/high_pass_design.h"
#include "tolerance/tolerances.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// What a design is asked to do, as the window "Progetto" takes it: the order given, or left to
// the stop band ("da requisiti"), in which case the stop band must be there; with an order the
// stop band is optional and only judges the design (the mask, the yield).
struct DesignRequirements {
    Approximation approximation = Approximation::Chebyshev;
    double rippleDb = 0.1;                                   // Chebyshev
    CutoffMeaning cutoffMeaning = CutoffMeaning::RippleEdge; // Chebyshev
    double cutoffHz = 1e6;
    std::optional<int> order = 5; // nullopt: the least order meeting the stop band
    std::optional<StopBandRequirement> stopBand;
    double sourceR = 50; // ohm
    double loadR = 50;   // ohm
    LadderForm form = LadderForm::Pi;
};

// The synthesis request of the requirements: the stop band goes in only when it chooses the
// order.
HighPassRequest RequestOf(const DesignRequirements& requirements);

// The losses of every inductor and of every capacitor of a design.
struct KindLosses {
    PartLoss inductors;
    PartLoss capacitors;
};

// The network with each element given the losses of its kind.
LadderNetwork WithLosses(LadderNetwork network, const KindLosses& losses);

// A tolerance run as the user set it up.
struct YieldSettings {
    Tolerances tolerances;
    std::size_t trials = 1000;
    std::uint64_t seed = 1;
};

// One element as computed when the design was saved.
struct ElementReference {
    std::string name; // "L1", "C2", ...
    ElementKind kind = ElementKind::Inductor;
    Placement placement = Placement::Shunt;
    double value = 0;                    // H or F, as designed
    std::optional<double> standardValue; // in its kind's series; nullopt where there is none
};

// What was computed from the design when it was saved, kept for the reader of the file: never
// read back into the design, which is computed again from its requirements.
struct DesignReference {
    int order = 0;
    std::vector<ElementReference> elements;
    // Of the ladder with its losses, over its pass band (see NetworkFigures); nullopt where there
    // is none.
    std::optional<double> minus3dBHz;
    double worstReturnLossDb = 0;
    double insertionLossDb = 0;
    double lossAddedDb = 0;
    std::optional<double> yieldPercent; // when a run was made for these settings
};

// Everything a design file keeps.
struct DesignDocument {
    DesignRequirements requirements;
    PartSeries series;
    KindLosses losses;
    YieldSettings yield;
    std::optional<DesignReference> computed; // nullopt when the requirements give no design
};

// An Italian sentence naming the first field of the document that cannot be used, by its name in
// the file ("requirements.cutoffHz"); nullopt when every field is sound. The figures kept for
// reference are checked to be finite only.
std::optional<std::string> DocumentProblem(const DesignDocument& document);

// The reference figures of the document's design: its ladder with the losses, standard values
// from its series, its figures over the pass band from the cut-off, and yieldPercent as given.
// nullopt when the requirements give no design.
std::optional<DesignReference> ComputeReference(const DesignDocument& document,
                                                std::optional<double> yieldPercent);

} // namespace lchp
