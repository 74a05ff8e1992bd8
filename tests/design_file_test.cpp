#include "design_file/design_file.h"
#include "tolerance/yield_run.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace lchp {
namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameBits(std::optional<double> a, std::optional<double> b) {
    return a.has_value() == b.has_value() && (!a || SameBits(*a, *b));
}

bool SameLoss(const PartLoss& a, const PartLoss& b) {
    return SameBits(a.q, b.q) && a.qLaw == b.qLaw && SameBits(a.qFrequencyHz, b.qFrequencyHz) &&
           SameBits(a.seriesR, b.seriesR);
}

// Every field, doubles to the bit.
void ExpectSameDocument(const DesignDocument& a, const DesignDocument& b) {
    const DesignRequirements& r = a.requirements;
    const DesignRequirements& s = b.requirements;
    EXPECT_EQ(r.approximation, s.approximation);
    EXPECT_TRUE(SameBits(r.rippleDb, s.rippleDb));
    EXPECT_EQ(r.cutoffMeaning, s.cutoffMeaning);
    EXPECT_TRUE(SameBits(r.cutoffHz, s.cutoffHz));
    EXPECT_EQ(r.order, s.order);
    ASSERT_EQ(r.stopBand.has_value(), s.stopBand.has_value());
    if (r.stopBand) {
        EXPECT_TRUE(SameBits(r.stopBand->stopEdgeHz, s.stopBand->stopEdgeHz));
        EXPECT_TRUE(SameBits(r.stopBand->attenuationDb, s.stopBand->attenuationDb));
    }
    EXPECT_TRUE(SameBits(r.sourceR, s.sourceR));
    EXPECT_TRUE(SameBits(r.loadR, s.loadR));
    EXPECT_EQ(r.form, s.form);
    EXPECT_EQ(a.series.inductors, b.series.inductors);
    EXPECT_EQ(a.series.capacitors, b.series.capacitors);
    EXPECT_TRUE(SameLoss(a.losses.inductors, b.losses.inductors));
    EXPECT_TRUE(SameLoss(a.losses.capacitors, b.losses.capacitors));
    EXPECT_TRUE(SameBits(a.yield.tolerances.inductorPercent, b.yield.tolerances.inductorPercent));
    EXPECT_TRUE(SameBits(a.yield.tolerances.capacitorPercent, b.yield.tolerances.capacitorPercent));
    EXPECT_EQ(a.yield.tolerances.distribution, b.yield.tolerances.distribution);
    EXPECT_EQ(a.yield.trials, b.yield.trials);
    EXPECT_EQ(a.yield.seed, b.yield.seed);
    ASSERT_EQ(a.computed.has_value(), b.computed.has_value());
    if (a.computed) {
        const DesignReference& c = *a.computed;
        const DesignReference& d = *b.computed;
        EXPECT_EQ(c.order, d.order);
        ASSERT_EQ(c.elements.size(), d.elements.size());
        for (std::size_t i = 0; i < c.elements.size(); ++i) {
            EXPECT_EQ(c.elements[i].name, d.elements[i].name);
            EXPECT_EQ(c.elements[i].kind, d.elements[i].kind);
            EXPECT_EQ(c.elements[i].placement, d.elements[i].placement);
            EXPECT_TRUE(SameBits(c.elements[i].value, d.elements[i].value));
            EXPECT_TRUE(SameBits(c.elements[i].standardValue, d.elements[i].standardValue));
        }
        EXPECT_TRUE(SameBits(c.minus3dBHz, d.minus3dBHz));
        EXPECT_TRUE(SameBits(c.worstReturnLossDb, d.worstReturnLossDb));
        EXPECT_TRUE(SameBits(c.insertionLossDb, d.insertionLossDb));
        EXPECT_TRUE(SameBits(c.lossAddedDb, d.lossAddedDb));
        EXPECT_TRUE(SameBits(c.yieldPercent, d.yieldPercent));
    }
}

DesignDocument RoundTrip(const DesignDocument& document) {
    const ExportText text = DesignFileText(document);
    EXPECT_TRUE(text.content) << text.reason;
    const DesignFileReading reading = ReadDesignFile(text.content.value_or(""));
    EXPECT_TRUE(reading.document) << reading.message << "\n" << text.content.value_or("");
    return reading.document.value_or(DesignDocument{});
}

// A Chebyshev with lossy parts, a stop band beside its order, and its computed figures.
DesignDocument Sample() {
    DesignDocument document;
    document.requirements.stopBand = StopBandRequirement{4e5, 30};
    document.series = {ESeries::E6, ESeries::E96};
    document.losses.inductors = {80, QLaw::ResistanceAtQFrequency, 1e6, 0.05};
    document.losses.capacitors = {kIdealQ, QLaw::ConstantQ, 0, 0.01};
    document.yield = {{5, 2, Distribution::Normal}, 2000, 12345};
    document.computed = ComputeReference(document, 87.5);
    return document;
}

// The file as the README shows it, to the byte: keys in a fixed order, doubles short.
TEST(DesignFileTest, WritesTheDocumentedFormat) {
    DesignDocument document;
    document.requirements.approximation = Approximation::Butterworth;
    document.requirements.order = 3;
    document.losses.inductors = {50, QLaw::ConstantQ, 1e6, 0.1};
    document.computed = DesignReference{
        3,
        {{"L1", ElementKind::Inductor, Placement::Shunt, 7.957747154594767e-06, 8.2e-06},
         {"C2", ElementKind::Capacitor, Placement::Series, 1.5915494309189535e-09, std::nullopt}},
        1e6,
        3.0102999566398116,
        0.1,
        0.25,
        std::nullopt};
    const ExportText text = DesignFileText(document);
    ASSERT_TRUE(text.content) << text.reason;
    EXPECT_EQ(*text.content, R"({
  "version": 1,
  "requirements": {
    "approximation": "butterworth",
    "rippleDb": 0.1,
    "cutoffMeaning": "rippleEdge",
    "cutoffHz": 1e+06,
    "order": 3,
    "stopBand": null,
    "sourceOhm": 50,
    "loadOhm": 50,
    "form": "pi"
  },
  "standardSeries": {
    "inductors": "E12",
    "capacitors": "E24"
  },
  "losses": {
    "inductors": {
      "q": 50,
      "qLaw": "constantQ",
      "qFrequencyHz": 1e+06,
      "seriesOhm": 0.1
    },
    "capacitors": {
      "q": null,
      "qLaw": "constantQ",
      "qFrequencyHz": 0,
      "seriesOhm": 0
    }
  },
  "tolerances": {
    "inductorsPercent": 5,
    "capacitorsPercent": 2,
    "distribution": "uniform",
    "trials": 1000,
    "seed": 1
  },
  "computed": {
    "order": 3,
    "elements": [
      {
        "name": "L1",
        "kind": "inductor",
        "placement": "shunt",
        "value": 7.957747154594767e-06,
        "standardValue": 8.2e-06
      },
      {
        "name": "C2",
        "kind": "capacitor",
        "placement": "series",
        "value": 1.5915494309189535e-09,
        "standardValue": null
      }
    ],
    "minus3dBHz": 1e+06,
    "worstReturnLossDb": 3.0102999566398116,
    "insertionLossDb": 0.1,
    "lossAddedDb": 0.25,
    "yieldPercent": null
  }
}
)");
    ExpectSameDocument(RoundTrip(document), document);
}

TEST(DesignFileTest, RoundTripKeepsEveryBit) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    struct Row {
        const char* name;
        DesignDocument document;
    };
    std::vector<Row> rows = {{"defaults", DesignDocument{}},
                             {"lossy Chebyshev with its figures", Sample()}};
    DesignDocument awkward = Sample();
    awkward.requirements.order = std::nullopt; // the stop band chooses it
    awkward.requirements.cutoffHz = 1e6 / 3;
    awkward.requirements.stopBand = StopBandRequirement{1e5 / 3, 40.000000000000007};
    awkward.requirements.rippleDb = 0.1 + 0.2;
    awkward.requirements.sourceR = 49.999999999999993;
    awkward.requirements.loadR = 1e300;
    awkward.losses.capacitors.seriesR = tiny;
    awkward.losses.inductors.qFrequencyHz = 1.7976931348623157e308;
    awkward.yield = {{0, 99.999999999999986, Distribution::Uniform},
                     kMaxTrials,
                     std::numeric_limits<std::uint64_t>::max()};
    awkward.computed->lossAddedDb = -0.0;
    awkward.computed->insertionLossDb = 18446744073709551616.0;  // 2^64, just past the integers
    awkward.computed->worstReturnLossDb = 1152921504606846976.0; // 2^60, written as digits
    awkward.computed->yieldPercent = std::nullopt;
    rows.push_back({"awkward doubles, the largest seed and trial count", awkward});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DesignDocument back = RoundTrip(row.document);
        ExpectSameDocument(back, row.document);
        EXPECT_EQ(DesignFileText(back).content, DesignFileText(row.document).content);
    }
    EXPECT_NE(DesignFileText(awkward).content->find("\"lossAddedDb\": -0.0"), std::string::npos);
}

// Random values in every double field: each comes back with its bits.
TEST(DesignFileTest, RandomDocumentsComeBackWhole) {
    std::mt19937_64 random(21);
    std::uniform_real_distribution<double> exponent(-6, 9);
    std::uniform_real_distribution<double> fraction(0, 1);
    const auto positive = [&] { return std::pow(10.0, exponent(random)) * (1 + fraction(random)); };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        DesignDocument document;
        document.requirements.rippleDb = 0.001 + 2.9 * fraction(random);
        document.requirements.cutoffHz = positive();
        document.requirements.stopBand = StopBandRequirement{
            document.requirements.cutoffHz * fraction(random) * 0.9, 10 + 100 * fraction(random)};
        document.requirements.sourceR = positive();
        document.requirements.loadR = positive();
        document.losses.inductors = {positive(), QLaw::ResistanceAtQFrequency, positive(),
                                     fraction(random)};
        document.losses.capacitors = {positive(), QLaw::ConstantQ, positive(), fraction(random)};
        document.yield = {{99.9 * fraction(random), 99.9 * fraction(random), Distribution::Normal},
                          1 + random() % kMaxTrials,
                          random()};
        DesignReference computed;
        computed.order = 3;
        computed.elements = {
            {"L1", ElementKind::Inductor, Placement::Shunt, positive(), positive()}};
        computed.minus3dBHz = positive();
        computed.worstReturnLossDb = positive();
        computed.insertionLossDb = -positive();
        computed.lossAddedDb = positive();
        computed.yieldPercent = 100 * fraction(random);
        document.computed = computed;
        ASSERT_FALSE(DocumentProblem(document)) << *DocumentProblem(document);
        ExpectSameDocument(RoundTrip(document), document);
    }
}

// A sound file changed in one place: one sentence naming the field, and no document.
TEST(DesignFileTest, DamagedFilesAreRefusedByName) {
    const std::string good = *DesignFileText(Sample()).content;
    ASSERT_TRUE(ReadDesignFile(good).document);
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Row {
        const char* name;
        std::string text;
        const char* inMessage;
    };
    const Row rows[] = {
        {"a later version", replaced("\"version\": 1", "\"version\": 2"),
         "più recente del programma (formato 2)"},
        {"a version far later", replaced("\"version\": 1", "\"version\": 18446744073709551615"),
         "più recente"},
        {"version 0", replaced("\"version\": 1", "\"version\": 0"), "cominciano da 1"},
        {"a version written as text", replaced("\"version\": 1", "\"version\": \"1\""),
         "«version» deve essere un numero intero"},
        {"no version", replaced("\"version\": 1,", ""), "manca il campo «version»"},
        {"cut short", good.substr(0, good.size() / 2), "danneggiato alla riga"},
        {"empty", "", "danneggiato alla riga 1, colonna 1"},
        {"not an object", "[1, 2]", "non è un oggetto"},
        {"a missing field", replaced("\"cutoffHz\": 1e+06,", ""),
         "manca il campo «requirements.cutoffHz»"},
        {"a field of no version",
         replaced("\"form\": \"pi\"", "\"form\": \"pi\", \"colour\": \"red\""),
         "«requirements.colour» non fa parte del formato 1"},
        {"a number written as text", replaced("\"cutoffHz\": 1e+06", "\"cutoffHz\": \"1e6\""),
         "«requirements.cutoffHz» deve essere un numero"},
        {"an order written with a point", replaced("\"order\": 5", "\"order\": 5.0"),
         "«requirements.order» deve essere un numero intero"},
        {"an order beyond the largest", replaced("\"order\": 5", "\"order\": 21"),
         "«requirements.order» deve essere un numero intero da 0 a 20"},
        {"order zero", replaced("\"order\": 5", "\"order\": 0"),
         "«requirements.order» non è valido"},
        {"an unknown form", replaced("\"form\": \"pi\"", "\"form\": \"delta\""),
         "«requirements.form» deve essere uno tra \"pi\", \"tee\""},
        {"an unknown series", replaced("\"inductors\": \"E6\"", "\"inductors\": \"E192\""),
         "«standardSeries.inductors»"},
        {"a ripple past 3 dB", replaced("\"rippleDb\": 0.1", "\"rippleDb\": 5"),
         "«requirements.rippleDb» non è valido"},
        {"a negative cut-off", replaced("\"cutoffHz\": 1e+06", "\"cutoffHz\": -1e+06"),
         "«requirements.cutoffHz» non è valido"},
        {"a stop edge above the cut-off", replaced("\"edgeHz\": 4e+05", "\"edgeHz\": 4e6"),
         "«requirements.stopBand.edgeHz» non è valido"},
        {"a stop band of the wrong type",
         replaced("\"stopBand\": {\n      \"edgeHz\": 4e+05,\n      \"attenuationDb\": 30\n    }",
                  "\"stopBand\": \"400 kHz\""),
         "«requirements.stopBand» deve essere un oggetto o null"},
        {"a Q of zero", replaced("\"q\": 80", "\"q\": 0"), "«losses.inductors.q» non è valido"},
        {"a negative ESR", replaced("\"seriesOhm\": 0.01", "\"seriesOhm\": -0.01"),
         "«losses.capacitors.seriesOhm» non è valido"},
        {"a tolerance of 100 %", replaced("\"capacitorsPercent\": 2", "\"capacitorsPercent\": 100"),
         "«tolerances.capacitorsPercent» non è valido"},
        {"no trials", replaced("\"trials\": 2000", "\"trials\": 0"),
         "«tolerances.trials» non è valido"},
        {"too many trials", replaced("\"trials\": 2000", "\"trials\": 1000001"),
         "«tolerances.trials» deve essere un numero intero da 0 a 1000000"},
        {"a negative seed", replaced("\"seed\": 12345", "\"seed\": -1"),
         "«tolerances.seed» deve essere un numero intero"},
        {"a seed with a fraction", replaced("\"seed\": 12345", "\"seed\": 1.5"),
         "«tolerances.seed» deve essere un numero intero"},
        {"a seed past 2^64", replaced("\"seed\": 12345", "\"seed\": 18446744073709551616"),
         "«tolerances.seed» deve essere un numero intero"},
        {"an unknown distribution",
         replaced("\"distribution\": \"normal\"", "\"distribution\": \"gauss\""),
         "«tolerances.distribution»"},
        {"an element of an unknown kind",
         replaced("\"kind\": \"inductor\"", "\"kind\": \"resistor\""),
         "«computed.elements[0].kind»"},
        {"a field written twice",
         replaced("\"cutoffHz\": 1e+06,", "\"cutoffHz\": 1e+06, \"cutoffHz\": 2e+06,"),
         "«cutoffHz» compare più di una volta"},
        {"a byte that is no UTF-8 in a text", replaced("\"name\": \"L1\"", "\"name\": \"L\xff\""),
         "danneggiato"},
        {"too large", good + std::string(kMaxDesignFileBytes, ' '), "troppo grande"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DesignFileReading reading = ReadDesignFile(row.text);
        EXPECT_FALSE(reading.document);
        EXPECT_FALSE(reading.message.empty());
        EXPECT_NE(reading.message.find(row.inMessage), std::string::npos) << reading.message;
    }
}

// What cannot be read back is never written.
TEST(DesignFileTest, UnsoundDocumentsAreNotWritten) {
    DesignDocument zeroQ = Sample();
    zeroQ.losses.capacitors.q = 0;
    DesignDocument nanFigure = Sample();
    nanFigure.computed->worstReturnLossDb = std::nan("");
    DesignDocument noOrder = Sample();
    noOrder.requirements.order = std::nullopt;
    noOrder.requirements.stopBand = std::nullopt;
    for (const auto& [name, document, inReason] :
         {std::tuple{"a Q of zero", zeroQ, "«losses.capacitors.q»"},
          std::tuple{"a NaN figure", nanFigure, "«computed»"},
          std::tuple{"no order and no stop band", noOrder, "«requirements.stopBand»"}}) {
        SCOPED_TRACE(name);
        const ExportText text = DesignFileText(document);
        EXPECT_FALSE(text.content);
        EXPECT_NE(text.reason.find(inReason), std::string::npos) << text.reason;
        EXPECT_NE(text.reason.find("Nessun progetto è stato scritto."), std::string::npos);
    }
}

// The figures kept for reference are those of the design with its parts.
TEST(DesignFileTest, ReferenceFiguresOfTheDesign) {
    const DesignDocument document = Sample();
    ASSERT_TRUE(document.computed);
    const DesignReference& computed = *document.computed;
    ASSERT_EQ(computed.order, 5);
    ASSERT_EQ(computed.elements.size(), 5U);
    const DesignOutcome outcome = DesignHighPass(RequestOf(document.requirements));
    ASSERT_TRUE(outcome.design);
    for (std::size_t i = 0; i < computed.elements.size(); ++i) {
        const ElementReference& element = computed.elements[i];
        EXPECT_EQ(element.name, Designator(outcome.design->network, i));
        EXPECT_EQ(element.value, outcome.design->network.elements[i].value);
        ASSERT_TRUE(element.standardValue);
        const ESeries series = element.kind == ElementKind::Inductor ? ESeries::E6 : ESeries::E96;
        EXPECT_EQ(*element.standardValue, NearestStandard(element.value, series)->value);
    }
    ASSERT_TRUE(computed.minus3dBHz);
    EXPECT_LT(*computed.minus3dBHz, 1e6);
    EXPECT_GT(computed.lossAddedDb, 0); // Q 80 inductors lose something
    EXPECT_EQ(computed.yieldPercent, 87.5);
    DesignDocument unrealisable;
    unrealisable.requirements.order = 4; // an even Chebyshev between equal resistances
    EXPECT_FALSE(ComputeReference(unrealisable, std::nullopt));
}

} // namespace
} // namespace lchp
