#include "diagnosis/fit_model.h"

#include <cmath>

namespace lchp {

namespace {

// The loss an inductor is fitted with, from its design loss: the Q's law and frequency kept when
// the design states a Q, the options' otherwise.
PartLoss FittedInductorLoss(const PartLoss& designed, const FitModelOptions& options, double q) {
    PartLoss loss = designed;
    loss.q = q;
    if (designed.q == kIdealQ) {
        loss.qLaw = options.qLaw;
        loss.qFrequencyHz = options.qFrequencyHz;
    }
    return loss;
}

// The nodes of the ladder: the source port's, and one after each series element.
std::size_t NodeCount(const LadderNetwork& network) {
    std::size_t nodes = 1;
    for (const LadderElement& element : network.elements) {
        nodes += element.placement == Placement::Series;
    }
    return nodes;
}

} // namespace

FitModel MakeFitModel(const LadderNetwork& design, double cutoffHz,
                      const FitModelOptions& options) {
    FitModel model{design, options, {}};
    if (!(model.options.qFrequencyHz > 0)) {
        model.options.qFrequencyHz = cutoffHz;
    }
    const auto& elements = design.elements;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        model.parameters.push_back({FitQuantity::Value, elements[i].kind, i, Designator(design, i),
                                    elements[i].value, true});
    }
    if (options.inductorQ) {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (elements[i].kind == ElementKind::Inductor) {
                const bool designed = elements[i].loss.q != kIdealQ;
                model.parameters.push_back({FitQuantity::InductorQ, ElementKind::Inductor, i,
                                            "Q di " + Designator(design, i),
                                            designed ? elements[i].loss.q : options.startQ,
                                            designed});
            }
        }
    }
    if (options.strayCapacitance == StrayCapacitance::SharedByNodes) {
        model.parameters.push_back({FitQuantity::StrayCapacitance, ElementKind::Capacitor, 0,
                                    "Cp per nodo", options.strayStartF, false});
    }
    if (options.strayCapacitance == StrayCapacitance::PerNode) {
        const std::size_t nodes = NodeCount(design);
        for (std::size_t node = 1; node <= nodes; ++node) {
            model.parameters.push_back({FitQuantity::StrayCapacitance, ElementKind::Capacitor, node,
                                        "Cp nodo " + std::to_string(node), options.strayStartF,
                                        false});
        }
    }
    return model;
}

LadderNetwork ModelNetwork(const FitModel& model, std::span<const double> x, double r1, double r2) {
    LadderNetwork network{r1, r2, model.design.elements};
    std::vector<double> strays;
    for (std::size_t k = 0; k < model.parameters.size(); ++k) {
        const FitParameter& parameter = model.parameters[k];
        const double value = parameter.start * std::exp(x[k]);
        switch (parameter.quantity) {
        case FitQuantity::Value:
            network.elements[parameter.index].value = value;
            break;
        case FitQuantity::InductorQ:
            network.elements[parameter.index].loss = FittedInductorLoss(
                model.design.elements[parameter.index].loss, model.options, value);
            break;
        case FitQuantity::StrayCapacitance:
            strays.push_back(value);
            break;
        }
    }
    if (model.options.strayCapacitance == StrayCapacitance::SharedByNodes) {
        const double shared = strays.front();
        strays.assign(NodeCount(network), shared);
    }
    if (strays.empty()) {
        return network;
    }
    // Each stray capacitance stands after the shunt elements of its node, before the series
    // element that leaves it; the last one across the load.
    std::vector<LadderElement> elements;
    std::size_t node = 0;
    for (const LadderElement& element : network.elements) {
        if (element.placement == Placement::Series) {
            elements.push_back({ElementKind::Capacitor, Placement::Shunt, strays[node++]});
        }
        elements.push_back(element);
    }
    elements.push_back({ElementKind::Capacitor, Placement::Shunt, strays[node]});
    network.elements = std::move(elements);
    return network;
}

} // namespace lchp
