#include "report/report_content.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"
#include "filter/network_figures.h"
#include "filter/standard_parts.h"
#include "tolerance/influence.h"
#include "tolerance/trial_response.h"

#include <cmath>

namespace lchp {

namespace {

constexpr std::size_t kPlotPoints = 400;

std::string Db(double value) {
    return FixedText(value, 2, kMinusSign) + " dB";
}

std::string Percent(double value, int decimals) {
    return FixedText(value, decimals, kMinusSign) + " %";
}

std::string Title(const DesignRequirements& r, int order) {
    const bool chebyshev = r.approximation == Approximation::Chebyshev;
    std::string title = "Filtro passa-alto ";
    title +=
        chebyshev ? "Chebyshev " + ShortestText(r.rippleDb) + " dB" : std::string("Butterworth");
    title += ", N = " + std::to_string(order) + ", forma ";
    return title + (r.form == LadderForm::Pi ? "\u03C0" : "T");
}

std::string LossText(const PartLoss& loss) {
    if (IsIdeal(loss)) {
        return "ideale";
    }
    std::string text;
    if (loss.q != kIdealQ) {
        text = "Q " + SignificantText(loss.q, 3, kMinusSign);
        if (loss.qLaw == QLaw::ResistanceAtQFrequency) {
            text += " a " + EngineeringText(loss.qFrequencyHz, "Hz");
        }
    }
    if (loss.seriesR != 0) {
        text += (text.empty() ? "" : " + ") + EngineeringText(loss.seriesR, "\u03A9");
    }
    return text;
}

std::vector<ReportLine> Requirements(const DesignDocument& document, int order) {
    const DesignRequirements& r = document.requirements;
    const bool chebyshev = r.approximation == Approximation::Chebyshev;
    std::string cutoff = EngineeringText(r.cutoffHz, "Hz");
    if (chebyshev) {
        cutoff += r.cutoffMeaning == CutoffMeaning::RippleEdge ? " (fine dell'ondulazione)"
                                                               : " (a \u22123 dB)";
    }
    std::vector<ReportLine> lines = {
        {"Frequenza di taglio", cutoff},
        {"Ordine", std::to_string(order) + (r.order ? "" : " (dalla banda attenuata)")},
    };
    if (r.stopBand) {
        lines.push_back({"Banda attenuata", "\u2265 " + Db(r.stopBand->attenuationDb) + " fino a " +
                                                EngineeringText(r.stopBand->stopEdgeHz, "Hz")});
    }
    lines.push_back({"Terminazioni", "RS = " + EngineeringText(r.sourceR, "\u03A9") +
                                         ", RL = " + EngineeringText(r.loadR, "\u03A9")});
    lines.push_back({"Serie standard",
                     "induttori " + std::string(ESeriesName(document.series.inductors)) +
                         ", condensatori " + std::string(ESeriesName(document.series.capacitors))});
    return lines;
}

std::vector<ReportComponent> Components(const LadderNetwork& network, PartSeries series) {
    std::vector<ReportComponent> components;
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        const bool inductor = element.kind == ElementKind::Inductor;
        const char* unit = inductor ? "H" : "F";
        std::string kind = inductor ? "Induttore" : "Condensatore";
        kind += element.placement == Placement::Shunt ? " in parallelo" : " in serie";
        const ESeries kindSeries = SeriesFor(element.kind, series);
        const auto standard = NearestStandard(element.value, kindSeries);
        components.push_back({Designator(network, i), kind, EngineeringText(element.value, unit),
                              standard ? EngineeringText(standard->value, unit) + " (" +
                                             std::string(ESeriesName(kindSeries)) + ")"
                                       : "non disponibile",
                              standard ? Percent(standard->deviationPercent, 1) : "",
                              LossText(element.loss)});
    }
    return components;
}

std::vector<ReportLine> YieldLines(const DesignDocument& document, const YieldResult& result) {
    const Tolerances& t = document.yield.tolerances;
    const std::string spread = t.distribution == Distribution::Uniform ? "uniforme" : "normale";
    return {
        {"Tolleranze", "induttori \u00B1" + SignificantText(t.inductorPercent, 3, kMinusSign) +
                           " %, condensatori \u00B1" +
                           SignificantText(t.capacitorPercent, 3, kMinusSign) + " %, " + spread},
        {"Prove", GroupedDigits(result.trials) + ", seme " + std::to_string(document.yield.seed)},
        {"Resa", Percent(result.yieldPercent, 1) + " (" + GroupedDigits(result.passed) +
                     " circuiti su " + GroupedDigits(result.trials) + " nei requisiti)"}};
}

ReportPlot Plot(const LadderNetwork& network, const std::optional<LadderNetwork>& standard,
                const YieldMask& mask, const std::optional<YieldResult>& yield,
                const std::vector<double>& yieldFrequencies) {
    ReportPlot plot;
    plot.mask = mask;
    plot.frequencies = yield ? yieldFrequencies : MaskFrequencies(mask, kPlotPoints);
    const std::size_t n = plot.frequencies.size();
    TrialResponse response(plot.frequencies);
    plot.s21Db.resize(n);
    plot.s11Db.resize(n);
    response.Evaluate(network, plot.s21Db, plot.s11Db);
    if (standard) {
        std::vector<double> unused(n);
        plot.standardS21Db.resize(n);
        response.Evaluate(*standard, plot.standardS21Db, unused);
    }
    if (yield) {
        plot.envelopeMinS21Db = yield->minS21Db;
        plot.envelopeMaxS21Db = yield->maxS21Db;
    }
    return plot;
}

} // namespace

std::vector<ReportLine> RealPartsFigureLines(const LadderNetwork& network, PartSeries series,
                                             double cutoffHz) {
    std::vector<ReportLine> lines;
    const auto shift = ShiftOfStandardValues(network, series, PassBandFrom(cutoffHz));
    const auto figures = ComputeNetworkFigures(network, PassBandFrom(cutoffHz));
    if (!figures) {
        return lines;
    }
    lines.push_back({"Frequenza a \u22123 dB", figures->minus3dBHz
                                                   ? EngineeringText(*figures->minus3dBHz, "Hz")
                                                   : "non calcolabile"});
    lines.push_back({"Perdita di ritorno minima in banda", Db(figures->worstReturnLossDb)});
    lines.push_back({"Perdita d'inserzione minima", Db(figures->insertionLossDb)});
    lines.push_back({"Perdita aggiunta dalle perdite dei componenti", Db(figures->lossAddedDb)});
    if (shift && shift->minus3dBShiftPercent) {
        lines.push_back({"Con i valori standard: spostamento di f\u22123dB",
                         Percent(*shift->minus3dBShiftPercent, 2)});
    }
    if (shift) {
        lines.push_back({"Con i valori standard: variazione della perdita di ritorno",
                         Db(shift->worstReturnLossShiftDb)});
    }
    return lines;
}

std::vector<std::string> InfluenceLines(const LadderNetwork& network, double cutoffHz,
                                        const Tolerances& tolerances) {
    std::vector<std::string> lines;
    const auto ranking = RankByInfluence(network, PassBandFrom(cutoffHz), tolerances);
    if (!ranking) {
        return lines;
    }
    for (const PartInfluence& part : *ranking) {
        lines.push_back(Designator(network, part.element) + ": f\u22123dB " +
                        FixedText(part.cutoffPercentPerPercent, 3, kMinusSign) + " %/%, RL " +
                        FixedText(part.returnLossDbPerPercent, 3, kMinusSign) + " dB/%");
    }
    return lines;
}

std::optional<ReportContent> BuildReport(const ReportInput& input) {
    const DesignDocument& document = input.document;
    const HighPassRequest request = RequestOf(document.requirements);
    const DesignOutcome outcome = DesignHighPass(request);
    if (!outcome.design ||
        (input.yield && input.yield->minS21Db.size() != input.yieldFrequencies.size())) {
        return std::nullopt;
    }
    const LadderNetwork network = WithLosses(outcome.design->network, document.losses);
    ReportContent report;
    report.title = Title(document.requirements, outcome.design->order);
    report.requirements = Requirements(document, outcome.design->order);
    report.network = network;
    report.components = Components(network, document.series);
    report.figures = RealPartsFigureLines(network, document.series, document.requirements.cutoffHz);
    if (input.yield) {
        report.yield = YieldLines(document, *input.yield);
        report.ranking =
            InfluenceLines(network, document.requirements.cutoffHz, document.yield.tolerances);
    }
    const YieldMask mask = MaskFor(request, *outcome.design, document.requirements.stopBand);
    report.plot = Plot(network, StandardPartsNetwork(network, document.series), mask, input.yield,
                       input.yieldFrequencies);
    report.footer = "Progettato il " + input.date + " con LC high-pass " + input.programVersion;
    return report;
}

} // namespace lchp
