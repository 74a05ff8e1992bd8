#include "report/bill_of_materials.h"
#include "report/report_content.h"

#include <gtest/gtest.h>
#include <string>

namespace lchp {
namespace {

constexpr auto kL = ElementKind::Inductor;
constexpr auto kC = ElementKind::Capacitor;

// Each row holds the part as designed, the one to buy in its kind's series, its tolerance and
// losses; a field that does not apply stays empty.
TEST(BillOfMaterialsTest, OneRowPerPartInBothStyles) {
    const LadderNetwork network{
        50,
        50,
        {{kL, Placement::Shunt, 6.939e-06, {80, QLaw::ResistanceAtQFrequency, 1e6, 0.05}},
         {kC, Placement::Series, 2.3213e-09, {kIdealQ, QLaw::ConstantQ, 0, 0.01}},
         {kL, Placement::Shunt, 4.03e-06, {120, QLaw::ConstantQ, 0, 0}},
         {kC, Placement::Series, 1e-305}}};
    const PartSeries series{ESeries::E6, ESeries::E96};
    const Tolerances tolerances{5, 2.5, Distribution::Normal};
    const ExportText point =
        BillOfMaterialsCsv(network, series, tolerances, CsvDecimals::DecimalPoint);
    ASSERT_TRUE(point.content) << point.reason;
    EXPECT_EQ(*point.content,
              "sigla,componente,collegamento,valore calcolato,valore standard,serie,u.m.,"
              "tolleranza (%),Q,legge del Q,frequenza del Q (Hz),resistenza serie (ohm)\n"
              "L1,induttore,parallelo,6.939e-06,6.8e-06,E6,H,5,80,resistenza fissa,1e+06,0.05\n"
              "C2,condensatore,serie,2.3213e-09,2.32e-09,E96,F,2.5,,,,0.01\n"
              "L3,induttore,parallelo,4.03e-06,4.7e-06,E6,H,5,120,Q costante,,0\n"
              "C4,condensatore,serie,1e-305,,E96,F,2.5,,,,0\n");
    const ExportText comma =
        BillOfMaterialsCsv(network, series, tolerances, CsvDecimals::DecimalComma);
    ASSERT_TRUE(comma.content);
    EXPECT_NE(comma.content->find("L1;induttore;parallelo;6,939e-06;6,8e-06;E6;H;5;80;resistenza "
                                  "fissa;1e+06;0,05\n"),
              std::string::npos)
        << *comma.content;
    LadderNetwork unsound = network;
    unsound.elements[2].loss.q = -1;
    const ExportText refused =
        BillOfMaterialsCsv(unsound, series, tolerances, CsvDecimals::DecimalPoint);
    EXPECT_FALSE(refused.content);
    EXPECT_NE(refused.reason.find("Il Q di L3"), std::string::npos) << refused.reason;
}

DesignDocument Lossy() {
    DesignDocument document;
    document.requirements.stopBand = StopBandRequirement{4e5, 30};
    document.series = {ESeries::E12, ESeries::E24};
    document.losses.inductors = {100, QLaw::ConstantQ, 0, 0};
    document.yield = {{5, 2, Distribution::Uniform}, 200, 4};
    return document;
}

TEST(ReportContentTest, EverythingAPageNeeds) {
    ReportInput input{Lossy(), std::nullopt, {}, "12/12/2026", "1.0.0"};
    const auto plain = BuildReport(input);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title, "Filtro passa-alto Chebyshev 0,1 dB, N = 5, forma \u03C0");
    ASSERT_EQ(plain->components.size(), 5U);
    EXPECT_EQ(plain->components[0].designator, "L1");
    EXPECT_EQ(plain->components[0].kind, "Induttore in parallelo");
    EXPECT_NE(plain->components[0].standard.find("(E12)"), std::string::npos);
    EXPECT_NE(plain->components[1].standard.find("(E24)"), std::string::npos);
    EXPECT_EQ(plain->components[0].loss, "Q 100");
    EXPECT_EQ(plain->components[1].loss, "ideale");
    EXPECT_EQ(plain->network.elements[0].loss.q, 100);
    EXPECT_FALSE(plain->figures.empty());
    EXPECT_TRUE(plain->yield.empty());
    EXPECT_TRUE(plain->ranking.empty());
    EXPECT_TRUE(plain->plot.envelopeMinS21Db.empty());
    EXPECT_EQ(plain->plot.mask.limits.size(), 2U);
    EXPECT_EQ(plain->plot.s21Db.size(), plain->plot.frequencies.size());
    EXPECT_EQ(plain->plot.standardS21Db.size(), plain->plot.frequencies.size());
    EXPECT_EQ(plain->footer, "Progettato il 12/12/2026 con LC high-pass 1.0.0");

    // With a run: its lines, a ranking of every part, its envelope at its frequencies.
    YieldRequest run;
    run.nominal = plain->network;
    run.tolerances = input.document.yield.tolerances;
    run.mask = plain->plot.mask;
    run.frequencies = MaskFrequencies(run.mask, 100);
    run.seed = input.document.yield.seed;
    run.trials = input.document.yield.trials;
    input.yield = RunYield(run);
    ASSERT_TRUE(input.yield);
    input.yieldFrequencies = run.frequencies;
    const auto withRun = BuildReport(input);
    ASSERT_TRUE(withRun);
    ASSERT_EQ(withRun->yield.size(), 3U);
    EXPECT_EQ(withRun->yield[1].value, "200, seme 4");
    EXPECT_EQ(withRun->ranking.size(), 5U);
    EXPECT_EQ(withRun->plot.frequencies, run.frequencies);
    EXPECT_EQ(withRun->plot.envelopeMaxS21Db, input.yield->maxS21Db);

    input.yieldFrequencies.pop_back(); // a run that does not belong to these frequencies
    EXPECT_FALSE(BuildReport(input));
    input.document.requirements.order = 4; // no even Chebyshev between equal resistances
    input.yield = std::nullopt;
    EXPECT_FALSE(BuildReport(input));
}

} // namespace
} // namespace lchp
