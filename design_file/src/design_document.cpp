#include "design_file/design_document.h"

#include "filter/network_figures.h"
#include "tolerance/yield_run.h"

#include <cmath>

namespace lchp {

namespace {

std::string FieldProblem(const std::string& path, const std::string& why) {
    return "Il campo «" + path + "» non è valido: " + why;
}

const char* RequestFieldPath(RequestField field) {
    switch (field) {
    case RequestField::Ripple:
        return "requirements.rippleDb";
    case RequestField::Cutoff:
        return "requirements.cutoffHz";
    case RequestField::Order:
        return "requirements.order";
    case RequestField::StopEdge:
        return "requirements.stopBand.edgeHz";
    case RequestField::StopAttenuation:
        return "requirements.stopBand.attenuationDb";
    case RequestField::SourceR:
        return "requirements.sourceOhm";
    case RequestField::LoadR:
        return "requirements.loadOhm";
    }
    return "requirements";
}

std::optional<std::string> RequirementsProblem(const DesignRequirements& requirements) {
    if (!requirements.order && !requirements.stopBand) {
        return FieldProblem("requirements.stopBand",
                            "senza un ordine, l'ordine si ricava dalla banda attenuata, che "
                            "quindi deve esserci.");
    }
    HighPassRequest request = RequestOf(requirements);
    std::vector<DesignProblem> problems = RequestProblems(request);
    if (requirements.order && requirements.stopBand) {
        // The stop band beside a fixed order is checked as if it chose the order.
        request.stopBand = requirements.stopBand;
        for (const DesignProblem& problem : RequestProblems(request)) {
            if (problem.field == RequestField::StopEdge ||
                problem.field == RequestField::StopAttenuation) {
                problems.push_back(problem);
            }
        }
    }
    if (problems.empty()) {
        return std::nullopt;
    }
    return FieldProblem(RequestFieldPath(problems.front().field), problems.front().message);
}

std::optional<std::string> LossProblem(const PartLoss& loss, const std::string& path) {
    if (!(loss.q > 0)) {
        return FieldProblem(path + ".q", "il Q deve essere un numero maggiore di zero, o null "
                                         "per un componente ideale.");
    }
    if (!std::isfinite(loss.qFrequencyHz) || loss.qFrequencyHz < 0 ||
        (loss.q != kIdealQ && loss.qLaw == QLaw::ResistanceAtQFrequency &&
         loss.qFrequencyHz == 0)) {
        return FieldProblem(path + ".qFrequencyHz",
                            "la frequenza del Q deve essere un numero finito maggiore di zero.");
    }
    if (!std::isfinite(loss.seriesR) || loss.seriesR < 0) {
        return FieldProblem(path + ".seriesOhm", "la resistenza in serie deve essere un numero "
                                                 "finito maggiore o uguale a zero.");
    }
    return std::nullopt;
}

std::optional<std::string> YieldProblem(const YieldSettings& yield) {
    const Tolerances& tolerances = yield.tolerances;
    if (const auto problem =
            TolerancesProblem({tolerances.inductorPercent, 0, Distribution::Uniform})) {
        return FieldProblem("tolerances.inductorsPercent", *problem);
    }
    if (const auto problem =
            TolerancesProblem({0, tolerances.capacitorPercent, Distribution::Uniform})) {
        return FieldProblem("tolerances.capacitorsPercent", *problem);
    }
    if (yield.trials == 0 || yield.trials > kMaxTrials) {
        return FieldProblem("tolerances.trials",
                            "le prove devono essere da 1 a " + std::to_string(kMaxTrials) + ".");
    }
    return std::nullopt;
}

bool Finite(std::optional<double> value) {
    return !value || std::isfinite(*value);
}

std::optional<std::string> ReferenceProblem(const DesignReference& computed) {
    if (computed.order < 1) {
        return FieldProblem("computed.order", "l'ordine deve essere almeno 1.");
    }
    for (std::size_t i = 0; i < computed.elements.size(); ++i) {
        const ElementReference& element = computed.elements[i];
        if (!std::isfinite(element.value) || !Finite(element.standardValue)) {
            return FieldProblem("computed.elements[" + std::to_string(i) + "]",
                                "i valori devono essere numeri finiti.");
        }
    }
    if (!Finite(computed.minus3dBHz) || !std::isfinite(computed.worstReturnLossDb) ||
        !std::isfinite(computed.insertionLossDb) || !std::isfinite(computed.lossAddedDb) ||
        !Finite(computed.yieldPercent)) {
        return FieldProblem("computed", "le grandezze calcolate devono essere numeri finiti.");
    }
    return std::nullopt;
}

} // namespace

HighPassRequest RequestOf(const DesignRequirements& requirements) {
    HighPassRequest request;
    request.approximation = requirements.approximation;
    request.rippleDb = requirements.rippleDb;
    request.cutoffMeaning = requirements.cutoffMeaning;
    request.cutoffHz = requirements.cutoffHz;
    request.order = requirements.order.value_or(request.order);
    if (!requirements.order) {
        request.stopBand = requirements.stopBand;
    }
    request.sourceR = requirements.sourceR;
    request.loadR = requirements.loadR;
    request.form = requirements.form;
    return request;
}

LadderNetwork WithLosses(LadderNetwork network, const KindLosses& losses) {
    for (LadderElement& element : network.elements) {
        element.loss = element.kind == ElementKind::Inductor ? losses.inductors : losses.capacitors;
    }
    return network;
}

std::optional<std::string> DocumentProblem(const DesignDocument& document) {
    if (auto problem = RequirementsProblem(document.requirements)) {
        return problem;
    }
    if (auto problem = LossProblem(document.losses.inductors, "losses.inductors")) {
        return problem;
    }
    if (auto problem = LossProblem(document.losses.capacitors, "losses.capacitors")) {
        return problem;
    }
    if (auto problem = YieldProblem(document.yield)) {
        return problem;
    }
    if (document.computed) {
        return ReferenceProblem(*document.computed);
    }
    return std::nullopt;
}

std::optional<DesignReference> ComputeReference(const DesignDocument& document,
                                                std::optional<double> yieldPercent) {
    const DesignOutcome outcome = DesignHighPass(RequestOf(document.requirements));
    if (!outcome.design) {
        return std::nullopt;
    }
    const LadderNetwork network = WithLosses(outcome.design->network, document.losses);
    DesignReference reference;
    reference.order = outcome.design->order;
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const auto standard =
            NearestStandard(element.value, SeriesFor(element.kind, document.series));
        reference.elements.push_back({Designator(network, i), element.kind, element.placement,
                                      element.value,
                                      standard ? std::optional(standard->value) : std::nullopt});
    }
    if (const auto figures =
            ComputeNetworkFigures(network, PassBandFrom(document.requirements.cutoffHz))) {
        reference.minus3dBHz = figures->minus3dBHz;
        reference.worstReturnLossDb = figures->worstReturnLossDb;
        reference.insertionLossDb = figures->insertionLossDb;
        reference.lossAddedDb = figures->lossAddedDb;
    }
    reference.yieldPercent = yieldPercent;
    return reference;
}

} // namespace lchp
