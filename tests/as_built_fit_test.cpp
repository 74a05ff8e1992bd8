// The as-built fit on measurements made from the ladder model: what it recovers, what it says
// it cannot see or separate, and how it stops.

#include "diagnosis/as_built_fit.h"
#include "diagnosis/diagnosis_table.h"
#include "synthesis/high_pass_design.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace lchp {
namespace {

constexpr double kCutoffHz = 1e6;

LadderNetwork Designed(int order, LadderForm form, double cutoffHz = kCutoffHz) {
    HighPassRequest request;
    request.order = order;
    request.form = form;
    request.cutoffHz = cutoffHz;
    const DesignOutcome outcome = DesignHighPass(request);
    EXPECT_TRUE(outcome.design) << (outcome.problem ? outcome.problem->message : "");
    return outcome.design ? outcome.design->network : LadderNetwork{};
}

// The network's S-parameters at count log-spaced frequencies from 'from' to 'to' (Hz), between
// its own terminations.
TwoPortData Measured(const LadderNetwork& network, double from, double to, int count = 201) {
    TwoPortData data{network.sourceR, network.loadR, {}};
    for (int i = 0; i < count; ++i) {
        const double f = from * std::pow(to / from, static_cast<double>(i) / (count - 1));
        data.points.push_back({f, ScatteringAt(network, f)});
    }
    return data;
}

// Every inductor with a fixed loss resistance, stated as a Q at the cut-off.
LadderNetwork WithCoilQ(LadderNetwork network, double q) {
    for (LadderElement& element : network.elements) {
        if (element.kind == ElementKind::Inductor) {
            element.loss = {q, QLaw::ResistanceAtQFrequency, kCutoffHz, 0};
        }
    }
    return network;
}

const FittedValue* Find(const FitReport& report, const std::string& name) {
    for (const FittedValue& value : report.values) {
        if (value.parameter.name == name) {
            return &value;
        }
    }
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

bool Mentions(const std::vector<std::string>& warnings, const std::string& text) {
    for (const std::string& warning : warnings) {
        if (warning.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Joined(const std::vector<std::string>& warnings) {
    std::string all;
    for (const std::string& warning : warnings) {
        all += warning + "\n";
    }
    return all;
}

// A part whose effect lies far below the measured band, alone at its place in the ladder, is
// reported as not determined (not as inseparable, not with a confident number), while the others
// come out exact.
TEST(AsBuiltFitTest, APartTheBandCannotSeeIsNotDetermined) {
    struct Row {
        const char* name;
        LadderNetwork design;
        std::size_t unseen; // index of the added part
    };
    const double omega = 2 * std::numbers::pi * kCutoffHz;
    // A DC block at the input of a pi ladder: a reactance of 1e-5 of 50 ohm at the cut-off.
    LadderNetwork blocked = Designed(5, LadderForm::Pi);
    blocked.elements.insert(blocked.elements.begin(),
                            {ElementKind::Capacitor, Placement::Series, 1e5 / (omega * 50)});
    // A DC return choke at the output of a T ladder, which ends on a series capacitor.
    LadderNetwork choked = Designed(5, LadderForm::Tee);
    choked.elements.push_back({ElementKind::Inductor, Placement::Shunt, 1e5 * 50 / omega});
    const Row rows[] = {{"DC block before a pi ladder", blocked, 0},
                        {"DC return choke after a T ladder", choked, 5}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LadderNetwork truth = WithCoilQ(row.design, 60);
        for (std::size_t i = 0; i < truth.elements.size(); ++i) {
            truth.elements[i].value *= 1 + 0.02 * (static_cast<double>(i % 3) - 1);
        }
        FitOptions options;
        options.model.inductorQ = false;
        const FitReport report =
            FitAsBuilt(row.design, kCutoffHz,
                       Measured(IdealNetwork(truth), kCutoffHz / 5, kCutoffHz * 20), options);
        ASSERT_EQ(report.outcome, FitOutcome::Converged) << report.problem;
        ASSERT_EQ(report.values.size(), truth.elements.size());
        for (std::size_t i = 0; i < truth.elements.size(); ++i) {
            const FittedValue& value = report.values[i];
            SCOPED_TRACE(value.parameter.name);
            if (i == row.unseen) {
                EXPECT_FALSE(value.determined) << value.sigma;
                EXPECT_GT(value.sigma, 1.0);
                EXPECT_FALSE(value.inseparableFrom);
                EXPECT_GT(value.sigmaAlone, options.undeterminedValueSigma);
                const DiagnosisRow row = DiagnosisTable(report, {}, {})[i];
                EXPECT_EQ(row.note, "non determinato");
                EXPECT_EQ(DiagnosisCells(row)[2],
                          "(" + EngineeringText(value.fitted, row.unit) + ")");
                EXPECT_TRUE(Mentions(report.warnings, "non determina " + value.parameter.name))
                    << Joined(report.warnings);
            } else {
                EXPECT_TRUE(value.determined) << value.sigma;
                EXPECT_NEAR(value.fitted / truth.elements[i].value, 1, 1e-6);
            }
        }
    }
}

// Two inductors side by side at one node show only as their parallel inductance: each is
// reported as not separable from the other, with a correlation near -1.
TEST(AsBuiltFitTest, PartsTheDataCannotSeparateAreNamed) {
    LadderNetwork design = Designed(3, LadderForm::Pi);
    const double l1 = design.elements[0].value;
    design.elements[0].value = 2 * l1;
    design.elements.insert(design.elements.begin(),
                           {ElementKind::Inductor, Placement::Shunt, 2 * l1});
    LadderNetwork truth = design;
    truth.elements[2].value *= 1.1;
    FitOptions options;
    options.model.inductorQ = false;
    const FitReport report =
        FitAsBuilt(design, kCutoffHz, Measured(truth, kCutoffHz / 10, kCutoffHz * 10), options);
    ASSERT_NE(report.outcome, FitOutcome::Refused) << report.problem;
    for (const auto& [name, other] : {std::pair{"L1", "L2"}, {"L2", "L1"}}) {
        SCOPED_TRACE(name);
        const FittedValue* value = Find(report, name);
        ASSERT_NE(value, nullptr);
        EXPECT_FALSE(value->determined);
        ASSERT_TRUE(value->inseparableFrom);
        EXPECT_EQ(report.values[*value->inseparableFrom].parameter.name, other);
        EXPECT_LT(value->correlation, -0.95);
        EXPECT_TRUE(Mentions(report.warnings, std::string("non separa ") + name + " da " + other))
            << Joined(report.warnings);
    }
    const FittedValue* c3 = Find(report, "C3");
    ASSERT_NE(c3, nullptr);
    EXPECT_TRUE(c3->determined);
    EXPECT_NEAR(c3->fitted / truth.elements[2].value, 1, 1e-6);
    // What the data does see, the parallel inductance, is right.
    const double parallel = 1 / (1 / report.values[0].fitted + 1 / report.values[1].fitted);
    EXPECT_NEAR(parallel / l1, 1, 1e-6);
}

// The ladder with a shunt capacitance after the shunt elements of each node: T form C1 L2 C3 L4 C5
// has nodes before C1, between C1 and C3 (with L2), between C3 and C5 (with L4), and after C5.
LadderNetwork WithStrays(const LadderNetwork& network, const std::vector<double>& strays) {
    LadderNetwork stray = network;
    stray.elements.clear();
    std::size_t node = 0;
    for (const LadderElement& element : network.elements) {
        if (element.placement == Placement::Series) {
            stray.elements.push_back({ElementKind::Capacitor, Placement::Shunt, strays[node++]});
        }
        stray.elements.push_back(element);
    }
    stray.elements.push_back({ElementKind::Capacitor, Placement::Shunt, strays[node]});
    return stray;
}

// Stray capacitances from the nodes to ground, in a ladder where they matter (100 MHz, tens of
// pF). One value shared by the nodes is found with the parts' values. One per node is not: a
// capacitive Norton transformation trades them for other values with the same S-parameters, and
// the fit must say so rather than give any of the equivalent values as found.
TEST(AsBuiltFitTest, StrayCapacitances) {
    const double fc = 1e8;
    const LadderNetwork design = Designed(5, LadderForm::Tee, fc);
    LadderNetwork deviated = design;
    const double deviations[] = {0.06, -0.04, 0.1, -0.08, 0.03};
    for (std::size_t i = 0; i < deviated.elements.size(); ++i) {
        deviated.elements[i].value *= 1 + deviations[i];
    }
    FitOptions options;
    options.model.inductorQ = false;
    {
        SCOPED_TRACE("one stray capacitance shared by the nodes");
        options.model.strayCapacitance = StrayCapacitance::SharedByNodes;
        const LadderNetwork truth = WithStrays(deviated, std::vector<double>(4, 1.7e-12));
        const FitReport report =
            FitAsBuilt(design, fc, Measured(truth, fc / 10, fc * 10, 401), options);
        ASSERT_EQ(report.outcome, FitOutcome::Converged) << report.problem;
        ASSERT_EQ(report.values.size(), 6U);
        for (std::size_t i = 0; i < 5; ++i) {
            SCOPED_TRACE(report.values[i].parameter.name);
            EXPECT_TRUE(report.values[i].determined);
            EXPECT_NEAR(report.values[i].fitted / deviated.elements[i].value, 1, 1e-6);
        }
        EXPECT_EQ(report.values[5].parameter.name, "Cp per nodo");
        EXPECT_TRUE(report.values[5].determined);
        EXPECT_NEAR(report.values[5].fitted / 1.7e-12, 1, 1e-6);
    }
    {
        SCOPED_TRACE("one stray capacitance per node");
        options.model.strayCapacitance = StrayCapacitance::PerNode;
        const std::vector<double> strays = {1.5e-12, 0.8e-12, 2.5e-12, 1.2e-12};
        const LadderNetwork truth = WithStrays(deviated, strays);
        const FitReport report =
            FitAsBuilt(design, fc, Measured(truth, fc / 10, fc * 10, 401), options);
        ASSERT_NE(report.outcome, FitOutcome::Refused) << report.problem;
        ASSERT_EQ(report.values.size(), 9U);
        EXPECT_LT(report.rms, 1e-9); // the equivalent ladder it found fits perfectly
        for (std::size_t i = 0; i < report.values.size(); ++i) {
            const FittedValue& value = report.values[i];
            SCOPED_TRACE(value.parameter.name);
            const double truthValue = i < 5 ? deviated.elements[i].value : strays[i - 5];
            if (i >= 5) {
                EXPECT_EQ(value.parameter.name, "Cp nodo " + std::to_string(i - 4));
                EXPECT_FALSE(value.determined);
            }
            if (value.determined) {
                EXPECT_NEAR(value.fitted / truthValue, 1, 1e-6);
            } else {
                EXPECT_LE(value.sigmaAlone, options.undeterminedValueSigma);
            }
        }
        EXPECT_TRUE(Mentions(report.warnings, "La misura non separa")) << Joined(report.warnings);
        EXPECT_FALSE(Mentions(report.warnings, "non determina")) << Joined(report.warnings);
    }
}

// The diagnosis of a ladder with one capacitor 12 % low: that capacitor alone is flagged, with
// the standard value nearest its design value; the table's cells say so.
TEST(AsBuiltFitTest, TheTableFlagsThePartOutsideItsTolerance) {
    const LadderNetwork design = Designed(5, LadderForm::Pi);
    LadderNetwork truth = WithCoilQ(design, 80);
    const double deviations[] = {0.01, -0.12, -0.015, 0.005, 0.02};
    for (std::size_t i = 0; i < truth.elements.size(); ++i) {
        truth.elements[i].value *= 1 + deviations[i];
    }
    const FitReport report =
        FitAsBuilt(design, kCutoffHz, Measured(truth, kCutoffHz / 10, kCutoffHz * 10, 401), {});
    ASSERT_EQ(report.outcome, FitOutcome::Converged) << report.problem;
    EXPECT_LT(report.rms, 1e-9);
    EXPECT_GT(report.startRms, 0.01);
    const Tolerances tolerances{5, 2, Distribution::Uniform};
    const PartSeries series{ESeries::E12, ESeries::E24};
    const std::vector<DiagnosisRow> rows = DiagnosisTable(report, tolerances, series);
    ASSERT_EQ(rows.size(), 8U); // five values, three Q
    for (std::size_t i = 0; i < 5; ++i) {
        const DiagnosisRow& row = rows[i];
        SCOPED_TRACE(row.part);
        EXPECT_EQ(row.design, design.elements[i].value);
        EXPECT_NEAR(row.deviationPercent, deviations[i] * 100, 1e-6);
        EXPECT_TRUE(row.determined);
        EXPECT_LT(row.uncertaintyPercent, 0.1);
        EXPECT_EQ(row.outOfTolerance, row.part == "C2");
    }
    const DiagnosisRow& c2 = rows[1];
    ASSERT_TRUE(c2.replacement);
    EXPECT_EQ(c2.replacement->value,
              NearestStandard(design.elements[1].value, ESeries::E24)->value);
    EXPECT_EQ(c2.note, "fuori tolleranza (±2,0 %)");
    const std::vector<std::string> cells = DiagnosisCells(c2);
    ASSERT_EQ(cells.size(), 7U);
    EXPECT_EQ(cells[0], "C2");
    EXPECT_EQ(cells[1], EngineeringText(design.elements[1].value, "F"));
    EXPECT_EQ(cells[3], "\u221212,00 %");
    EXPECT_EQ(cells[6], EngineeringText(c2.replacement->value, "F"));
    EXPECT_EQ(DiagnosisCells(rows[0])[5], "entro tolleranza");
    // The Q rows: no design value to deviate from, the Q found, no tolerance.
    for (std::size_t i = 5; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].part);
        EXPECT_TRUE(std::isnan(rows[i].design));
        EXPECT_NEAR(rows[i].fitted, 80, 80 * 1e-6);
        EXPECT_FALSE(rows[i].outOfTolerance);
        EXPECT_EQ(DiagnosisCells(rows[i])[1], "—");
        EXPECT_EQ(DiagnosisCells(rows[i])[5], "—"); // a Q has no tolerance to be within
    }
    EXPECT_EQ(DiagnosisSummary(report).rfind("Fit convergente in ", 0), 0U)
        << DiagnosisSummary(report);
}

// The limits of a fit are said, not hidden: a band without the cut-off, a model that does not
// match, steps run out, a fit stopped by the user.
TEST(AsBuiltFitTest, SaysWhereTheFitFallsShort) {
    const LadderNetwork design = Designed(3, LadderForm::Pi);
    LadderNetwork truth = design;
    truth.elements[1].value *= 0.9;
    FitOptions plain;
    plain.model.inductorQ = false;

    {
        SCOPED_TRACE("a band above the cut-off");
        const FitReport report =
            FitAsBuilt(design, kCutoffHz, Measured(truth, 2 * kCutoffHz, 20 * kCutoffHz), plain);
        EXPECT_TRUE(Mentions(report.warnings, "non comprende il taglio"))
            << Joined(report.warnings);
    }
    {
        SCOPED_TRACE("a band over the cut-off has no such warning");
        const FitReport report =
            FitAsBuilt(design, kCutoffHz, Measured(truth, kCutoffHz / 4, 4 * kCutoffHz), plain);
        EXPECT_FALSE(Mentions(report.warnings, "taglio")) << Joined(report.warnings);
    }
    {
        SCOPED_TRACE("a measured circuit of another shape");
        LadderNetwork other = truth;
        other.elements.push_back({ElementKind::Inductor, Placement::Series, 2e-6});
        const FitReport report =
            FitAsBuilt(design, kCutoffHz, Measured(other, kCutoffHz / 4, 4 * kCutoffHz), plain);
        EXPECT_GT(report.rms, plain.poorFitRms);
        EXPECT_TRUE(Mentions(report.warnings, "residuo resta alto")) << Joined(report.warnings);
    }
    {
        SCOPED_TRACE("steps run out");
        FitOptions options = plain;
        options.maxIterations = 1;
        const FitReport report =
            FitAsBuilt(design, kCutoffHz, Measured(truth, kCutoffHz / 4, 4 * kCutoffHz), options);
        EXPECT_EQ(report.outcome, FitOutcome::NotConverged);
        EXPECT_EQ(report.iterations, 1);
        EXPECT_TRUE(Mentions(report.warnings, "non è arrivato a convergenza"))
            << Joined(report.warnings);
    }
    {
        SCOPED_TRACE("cancelled at the second step");
        std::vector<int> steps;
        const FitReport report =
            FitAsBuilt(WithCoilQ(design, 50), kCutoffHz,
                       Measured(truth, kCutoffHz / 4, 4 * kCutoffHz), {}, [&](int step, double) {
                           steps.push_back(step);
                           return step < 2;
                       });
        EXPECT_EQ(report.outcome, FitOutcome::Cancelled);
        EXPECT_EQ(steps, (std::vector<int>{1, 2}));
        EXPECT_TRUE(Mentions(report.warnings, "Fit interrotto")) << Joined(report.warnings);
        EXPECT_EQ(report.values.size(), 5U);
    }
}

// What cannot be fitted is refused with a sentence that names the cause, and no values.
TEST(AsBuiltFitTest, RefusesWhatCannotBeFitted) {
    const LadderNetwork design = Designed(3, LadderForm::Pi);
    const TwoPortData good = Measured(design, kCutoffHz / 4, 4 * kCutoffHz, 21);
    struct Row {
        const char* name;
        LadderNetwork design;
        double cutoffHz;
        TwoPortData measurement;
        FitOptions options;
        const char* inProblem;
    };
    LadderNetwork zeroValue = design;
    zeroValue.elements[1].value = 0;
    TwoPortData fewPoints = Measured(design, kCutoffHz / 4, 4 * kCutoffHz, 4);
    fewPoints.points.insert(fewPoints.points.begin(), {0, fewPoints.points[0].s});
    TwoPortData badReference = good;
    badReference.referenceR2 = 0;
    FitOptions badQ;
    badQ.model.startQ = -5;
    FitOptions badFloor;
    badFloor.weightFloor11 = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"a value of zero", zeroValue, kCutoffHz, good, {}, "Il valore di C2"},
        {"no cut-off", design, 0, good, {}, "frequenza di taglio"},
        {"fewer frequencies above 0 Hz than parameters",
         design,
         kCutoffHz,
         fewPoints,
         {},
         "Frequenze della misura sopra 0 Hz: 4; per 5 valori ne servono almeno 5."},
        {"a port reference of zero", design, kCutoffHz, badReference, {}, "riferimento"},
        {"a negative start Q", design, kCutoffHz, good, badQ, "Q iniziale"},
        {"a floor that is no number", design, kCutoffHz, good, badFloor, "soglie"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const FitReport report = FitAsBuilt(row.design, row.cutoffHz, row.measurement, row.options);
        EXPECT_EQ(report.outcome, FitOutcome::Refused);
        EXPECT_NE(report.problem.find(row.inProblem), std::string::npos) << report.problem;
        EXPECT_TRUE(report.values.empty());
        EXPECT_EQ(DiagnosisSummary(report), report.problem);
    }
}

} // namespace
} // namespace lchp
