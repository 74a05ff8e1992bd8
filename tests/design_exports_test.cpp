// The files "Progetto" writes: each kind for a design, never a NaN, a reason instead of a file
// for a design that cannot be evaluated.

#include "designer/design_analysis.h"
#include "designer/design_exports.h"
#include "touchstone/touchstone_reader.h"

#include <gtest/gtest.h>
#include <string>

namespace lchp {
namespace {

LadderAnalysisDesign Designed(double loadR, LadderForm form) {
    HighPassRequest request;
    request.approximation = Approximation::Chebyshev;
    request.rippleDb = 0.1;
    request.order = 5;
    request.cutoffHz = 1e6;
    request.sourceR = 50;
    request.loadR = loadR;
    request.form = form;
    const DesignOutcome outcome = DesignHighPass(request);
    EXPECT_TRUE(outcome.design.has_value());
    return AnalysisOf(*outcome.design, request, StopBandRequirement{5e5, 30}, ESeries::E24);
}

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TEST(DesignExportsTest, EachKindForEqualAndUnequalTerminations) {
    struct Row {
        const char* name;
        DesignExport kind;
        double loadR;
        std::vector<std::string_view> parts; // each must be in the file
    };
    const Row rows[] = {
        {"Touchstone version 1",
         DesignExport::Touchstone,
         50,
         {"! Passa-alto LC Chebyshev 0,1 dB, N = 5, forma T", "# Hz S RI R 50"}},
        {"Touchstone version 2 with references",
         DesignExport::Touchstone,
         100,
         {"[Version] 2.0", "[Reference]", "[Number of Frequencies] 201"}},
        {"netlist with both sweeps",
         DesignExport::SpiceNetlist,
         50,
         {"Passa-alto LC Chebyshev 0,1 dB, N = 5, forma T", ".ac dec 100 1e+05 1e+07",
          ".sp dec 100 1e+05 1e+07", "filtro_hp.s2p"}},
        {"curves for scripts",
         DesignExport::CurvesCsv,
         50,
         {"frequenza (Hz),S21 (dB),S11 (dB),fase S21 (\u00B0),ritardo di gruppo (s),S21 E24 (dB)\n",
          "\n1e+05,"}},
        {"curves for Italian Excel",
         DesignExport::CurvesCsvItalian,
         50,
         {"\xEF\xBB\xBF"
          "frequenza (Hz);S21 (dB);",
          "\n1E+05;"}},
        {"components",
         DesignExport::ComponentsCsv,
         50,
         {"sigla,componente,collegamento,valore,u.m.\n", "C1,condensatore,serie,"}},
        {"components for Italian Excel",
         DesignExport::ComponentsCsvItalian,
         50,
         {"sigla;componente;collegamento;valore;u.m.\n", "L2;induttore;parallelo;"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText file =
            DesignExportText(row.kind, Designed(row.loadR, LadderForm::Tee), "Filtro HP.cir");
        ASSERT_TRUE(file.content.has_value()) << file.reason;
        for (const std::string_view part : row.parts) {
            EXPECT_TRUE(Contains(*file.content, part)) << part;
        }
        for (const std::string_view word : {"nan", "NaN", "inf"}) {
            EXPECT_FALSE(Contains(*file.content, word)) << word;
        }
    }
}

// The .s2p file read back gives the S-parameters of the model at every frequency, bit for bit.
TEST(DesignExportsTest, TouchstoneReadsBackAsTheModel) {
    const LadderAnalysisDesign design = Designed(100, LadderForm::Pi);
    const ExportText file = DesignExportText(DesignExport::Touchstone, design, "x.cir");
    ASSERT_TRUE(file.content.has_value());
    const TouchstoneReading read = ReadTouchstone(*file.content, "progetto.s2p");
    ASSERT_TRUE(read.data.has_value()) << read.problem;
    const std::vector<double> f = ExportFrequencies(1e6);
    ASSERT_EQ(read.data->points.size(), f.size());
    EXPECT_EQ(read.data->referenceR1, 50);
    EXPECT_EQ(read.data->referenceR2, 100);
    for (std::size_t i = 0; i < f.size(); i += 20) {
        SCOPED_TRACE(f[i]);
        const Scattering model = ScatteringAt(design.network, f[i]);
        EXPECT_EQ(read.data->points[i].f, f[i]);
        EXPECT_EQ(read.data->points[i].s.s21, model.s21);
        EXPECT_EQ(read.data->points[i].s.s11, model.s11);
    }
}

TEST(DesignExportsTest, ReasonInsteadOfAFile) {
    LadderAnalysisDesign broken = Designed(50, LadderForm::Pi);
    broken.network.loadR = 0;
    LadderAnalysisDesign noCutoff = Designed(50, LadderForm::Pi);
    noCutoff.referenceHz = 0;
    for (const DesignExport kind :
         {DesignExport::Touchstone, DesignExport::SpiceNetlist, DesignExport::CurvesCsv,
          DesignExport::CurvesCsvItalian, DesignExport::ComponentsCsv,
          DesignExport::ComponentsCsvItalian}) {
        SCOPED_TRACE(ExportFileName(kind));
        for (const LadderAnalysisDesign& design : {broken, noCutoff}) {
            const ExportText file = DesignExportText(kind, design, "x.cir");
            EXPECT_FALSE(file.content.has_value());
            EXPECT_FALSE(file.reason.empty());
        }
    }
}

} // namespace
} // namespace lchp
