#include "design_file/parts_form.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace lchp {
namespace {

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectSameLoss(const PartLoss& a, const PartLoss& b) {
    EXPECT_TRUE(SameBits(a.q, b.q)) << a.q << " " << b.q;
    EXPECT_EQ(a.qLaw, b.qLaw);
    EXPECT_TRUE(SameBits(a.qFrequencyHz, b.qFrequencyHz))
        << a.qFrequencyHz << " " << b.qFrequencyHz;
    EXPECT_TRUE(SameBits(a.seriesR, b.seriesR)) << a.seriesR << " " << b.seriesR;
}

// The panel's texts for any settings read back as the same settings, to the bit.
TEST(PartsFormTest, TextsReadBackAsTheSettings) {
    PartSettings ideal;
    PartSettings lossy;
    lossy.series = {ESeries::E6, ESeries::E96};
    lossy.losses.inductors = {83.7, QLaw::ResistanceAtQFrequency, 2.5e6, 0.047};
    lossy.losses.capacitors = {1 / 3.0, QLaw::ConstantQ, 1e6 / 7, 1e-3 / 3};
    lossy.yield = {{0.1 + 0.2, 99.99, Distribution::Normal}, 1000000, 18446744073709551615ULL};
    for (const auto& [name, settings] : {std::pair{"ideal parts, defaults", ideal},
                                         std::pair{"lossy parts, awkward numbers", lossy}}) {
        SCOPED_TRACE(name);
        const PartsReading reading = ReadPartsForm(PartsFormOf(settings));
        ASSERT_TRUE(reading.settings) << reading.messages[0] << reading.messages[1];
        EXPECT_EQ(reading.settings->series.inductors, settings.series.inductors);
        EXPECT_EQ(reading.settings->series.capacitors, settings.series.capacitors);
        ExpectSameLoss(reading.settings->losses.inductors, settings.losses.inductors);
        ExpectSameLoss(reading.settings->losses.capacitors, settings.losses.capacitors);
        const YieldSettings& y = reading.settings->yield;
        EXPECT_TRUE(
            SameBits(y.tolerances.inductorPercent, settings.yield.tolerances.inductorPercent));
        EXPECT_TRUE(
            SameBits(y.tolerances.capacitorPercent, settings.yield.tolerances.capacitorPercent));
        EXPECT_EQ(y.tolerances.distribution, settings.yield.tolerances.distribution);
        EXPECT_EQ(y.trials, settings.yield.trials);
        EXPECT_EQ(y.seed, settings.yield.seed);
    }
}

// Each unusable text: a message beside its own field, and no settings.
TEST(PartsFormTest, EachFieldHasItsMessage) {
    struct Row {
        const char* name;
        void (*change)(PartsFormInput&);
        PartsField field;
        const char* inMessage;
    };
    const Row rows[] = {
        {"Q of zero", [](PartsFormInput& f) { f.inductorQ = "0"; }, PartsField::InductorQ,
         "maggiore di zero"},
        {"negative Q", [](PartsFormInput& f) { f.capacitorQ = "-5"; }, PartsField::CapacitorQ,
         "maggiore di zero"},
        {"Q with a prefix", [](PartsFormInput& f) { f.inductorQ = "1k"; }, PartsField::InductorQ,
         "numero puro"},
        {"Q in dB", [](PartsFormInput& f) { f.inductorQ = "40 dB"; }, PartsField::InductorQ,
         "numero puro"},
        {"Q that is no number", [](PartsFormInput& f) { f.inductorQ = "alto"; },
         PartsField::InductorQ, ""},
        {"no frequency for a resistance fixed at f_Q",
         [](PartsFormInput& f) {
             f.inductorQ = "50";
             f.inductorLaw = QLaw::ResistanceAtQFrequency;
             f.inductorQFrequency = "";
         },
         PartsField::InductorQFrequency, "vuoto"},
        {"a frequency in ohm", [](PartsFormInput& f) { f.capacitorQFrequency = "1 kΩ"; },
         PartsField::CapacitorQFrequency, "Unità sbagliata"},
        {"negative DC resistance", [](PartsFormInput& f) { f.inductorSeriesR = "-0,1"; },
         PartsField::InductorSeriesR, "continua"},
        {"negative ESR", [](PartsFormInput& f) { f.capacitorSeriesR = "-1m"; },
         PartsField::CapacitorSeriesR, "ESR"},
        {"tolerance of 100 %", [](PartsFormInput& f) { f.inductorTolerance = "100 %"; },
         PartsField::InductorTolerance, "meno di 100"},
        {"negative tolerance", [](PartsFormInput& f) { f.capacitorTolerance = "-2"; },
         PartsField::CapacitorTolerance, "da 0"},
        {"tolerance with another unit", [](PartsFormInput& f) { f.capacitorTolerance = "2 pF"; },
         PartsField::CapacitorTolerance, "solo %"},
        {"no trials", [](PartsFormInput& f) { f.trials = "0"; }, PartsField::Trials,
         "da 1 a 1000000"},
        {"too many trials", [](PartsFormInput& f) { f.trials = "2000000"; }, PartsField::Trials,
         "da 1 a 1000000"},
        {"a seed that is not a number", [](PartsFormInput& f) { f.seed = "casuale"; },
         PartsField::Seed, "sole cifre"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PartsFormInput input;
        row.change(input);
        const PartsReading reading = ReadPartsForm(input);
        EXPECT_FALSE(reading.settings);
        for (std::size_t i = 0; i < kPartsFieldCount; ++i) {
            const std::string& message = reading.messages[i];
            if (i == static_cast<std::size_t>(row.field)) {
                EXPECT_FALSE(message.empty());
                EXPECT_NE(message.find(row.inMessage), std::string::npos) << message;
            } else {
                EXPECT_TRUE(message.empty()) << i << ": " << message;
            }
        }
    }
    // Sound texts as people type them.
    PartsFormInput typed;
    typed.inductorQ = " 80 ";
    typed.inductorSeriesR = "47m";
    typed.capacitorSeriesR = "10 mΩ";
    typed.inductorTolerance = "5%";
    typed.capacitorTolerance = "2,5 %";
    const PartsReading reading = ReadPartsForm(typed);
    ASSERT_TRUE(reading.settings);
    EXPECT_EQ(reading.settings->losses.inductors.q, 80);
    EXPECT_EQ(reading.settings->losses.inductors.seriesR, 47e-3);
    EXPECT_EQ(reading.settings->losses.capacitors.seriesR, 10e-3);
    EXPECT_EQ(reading.settings->losses.capacitors.q, kIdealQ);
    EXPECT_EQ(reading.settings->yield.tolerances.capacitorPercent, 2.5);
}

// The requirements a file keeps become the form's texts and read back as themselves.
TEST(PartsFormTest, RequirementsThroughTheForm) {
    DesignRequirements chebyshev;
    chebyshev.rippleDb = 0.1 + 0.2;
    chebyshev.cutoffHz = 1e6 / 3;
    chebyshev.order = std::nullopt;
    chebyshev.stopBand = StopBandRequirement{1e5 / 7, 41.3};
    chebyshev.sourceR = 50;
    chebyshev.loadR = 75.000000000000014;
    chebyshev.form = LadderForm::Tee;
    DesignRequirements butterworth;
    butterworth.approximation = Approximation::Butterworth;
    butterworth.order = 7;
    for (const auto& [name, requirements] :
         {std::pair{"Chebyshev, order from the stop band", chebyshev},
          std::pair{"Butterworth of fixed order, no stop band", butterworth}}) {
        SCOPED_TRACE(name);
        const DesignFormInput input = FormInputOf(requirements);
        const auto back = RequirementsOf(input, ReadDesignForm(input));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->approximation, requirements.approximation);
        EXPECT_EQ(back->order, requirements.order);
        EXPECT_EQ(back->form, requirements.form);
        EXPECT_TRUE(SameBits(back->cutoffHz, requirements.cutoffHz));
        EXPECT_TRUE(SameBits(back->sourceR, requirements.sourceR));
        EXPECT_TRUE(SameBits(back->loadR, requirements.loadR));
        ASSERT_EQ(back->stopBand.has_value(), requirements.stopBand.has_value());
        if (requirements.stopBand) {
            EXPECT_TRUE(SameBits(back->stopBand->stopEdgeHz, requirements.stopBand->stopEdgeHz));
            EXPECT_TRUE(
                SameBits(back->stopBand->attenuationDb, requirements.stopBand->attenuationDb));
        }
        if (requirements.approximation == Approximation::Chebyshev) {
            EXPECT_TRUE(SameBits(back->rippleDb, requirements.rippleDb));
        }
    }
}

} // namespace
} // namespace lchp
