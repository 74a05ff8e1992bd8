#include "design_file/parts_form.h"

#include "filter/engineering.h"
#include "filter/engineering_input.h"
#include "filter/italian_number.h"
#include "tolerance/run_input.h"
#include "tolerance/yield_run.h"

#include <cmath>

namespace lchp {

namespace {

std::size_t Slot(PartsField field) {
    return static_cast<std::size_t>(field);
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

bool Blank(const std::string& text) {
    return Trimmed(text).empty();
}

// A number without prefix or unit (a Q, a tolerance): the reader of dB fields, which takes no
// prefix, with the dB itself refused; percent allows a '%' after the number.
EngineeringInput ReadPlain(const std::string& text, bool percent) {
    std::string_view number = Trimmed(text);
    if (percent && number.ends_with('%')) {
        number.remove_suffix(1);
    }
    const std::string plain(number);
    EngineeringInput read = ReadEngineering(plain, InputUnit::Decibel);
    const bool unit =
        plain.find("dB") != std::string::npos || plain.find("db") != std::string::npos;
    const bool suffix = read.fault == InputFault::UnknownSuffix ||
                        read.fault == InputFault::PrefixNotAllowed ||
                        read.fault == InputFault::WrongUnit;
    if (unit || (!read.value && suffix)) {
        read.value.reset();
        read.message = percent ? "Dopo il numero va solo %, senza prefissi né altre unità."
                               : "Qui va un numero puro, senza prefissi né unità.";
    }
    return read;
}

struct Reader {
    PartsReading reading;

    template <typename Check>
    double Field(PartsField field, const EngineeringInput& read, Check check, const char* rule) {
        if (!read.value) {
            reading.messages[Slot(field)] = read.message;
            return 0;
        }
        if (!check(*read.value)) {
            reading.messages[Slot(field)] = rule;
        }
        return *read.value;
    }

    PartLoss Loss(const std::string& q, QLaw law, const std::string& frequency,
                  const std::string& seriesR, PartsField qField, PartsField frequencyField,
                  PartsField seriesField, bool inductor) {
        PartLoss loss;
        loss.qLaw = law;
        if (!Blank(q)) {
            loss.q = Field(
                qField, ReadPlain(q, false), [](double v) { return v > 0; },
                "Il Q deve essere maggiore di zero (vuoto: componente ideale).");
        }
        const bool needed = !Blank(q) && law == QLaw::ResistanceAtQFrequency;
        if (needed || !Blank(frequency)) {
            loss.qFrequencyHz = Field(
                frequencyField, ReadEngineering(frequency, InputUnit::Hertz),
                [](double v) { return v > 0; }, "La frequenza del Q deve essere maggiore di zero.");
        }
        loss.seriesR = Field(
            seriesField, ReadEngineering(seriesR, InputUnit::Ohm), [](double v) { return v >= 0; },
            inductor ? "La resistenza in continua non può essere negativa."
                     : "La ESR non può essere negativa.");
        return loss;
    }
};

// The text of a value that reads back as that very double in the unit: 4 digits where they
// suffice, all of them otherwise.
std::string ExactText(double value, std::string_view symbol, InputUnit unit) {
    const std::string short4 = EngineeringText(value, symbol);
    const EngineeringInput back = ReadEngineering(short4, unit);
    return back.value && *back.value == value ? short4 : ShortestText(value);
}

std::string PlainText(double value) {
    return ShortestText(value);
}

} // namespace

PartsReading ReadPartsForm(const PartsFormInput& input) {
    Reader r;
    PartSettings settings;
    settings.series = input.series;
    settings.losses.inductors = r.Loss(
        input.inductorQ, input.inductorLaw, input.inductorQFrequency, input.inductorSeriesR,
        PartsField::InductorQ, PartsField::InductorQFrequency, PartsField::InductorSeriesR, true);
    settings.losses.capacitors =
        r.Loss(input.capacitorQ, input.capacitorLaw, input.capacitorQFrequency,
               input.capacitorSeriesR, PartsField::CapacitorQ, PartsField::CapacitorQFrequency,
               PartsField::CapacitorSeriesR, false);
    const auto tolerance = [](double v) { return v >= 0 && v < 100; };
    const char* toleranceRule = "La tolleranza va da 0 a meno di 100 %.";
    settings.yield.tolerances.inductorPercent =
        r.Field(PartsField::InductorTolerance, ReadPlain(input.inductorTolerance, true), tolerance,
                toleranceRule);
    settings.yield.tolerances.capacitorPercent =
        r.Field(PartsField::CapacitorTolerance, ReadPlain(input.capacitorTolerance, true),
                tolerance, toleranceRule);
    settings.yield.tolerances.distribution = input.distribution;
    const TrialsReading trials = ReadTrials(input.trials);
    r.reading.messages[Slot(PartsField::Trials)] = trials.message;
    settings.yield.trials = trials.trials.value_or(0);
    const SeedReading seed = ReadSeed(input.seed);
    r.reading.messages[Slot(PartsField::Seed)] = seed.message;
    settings.yield.seed = seed.seed.value_or(0);
    bool sound = true;
    for (const std::string& message : r.reading.messages) {
        sound = sound && message.empty();
    }
    if (sound) {
        r.reading.settings = settings;
    }
    return r.reading;
}

PartsFormInput PartsFormOf(const PartSettings& settings) {
    const auto lossTexts = [](const PartLoss& loss, std::string& q, QLaw& law,
                              std::string& frequency, std::string& seriesR) {
        q = loss.q == kIdealQ ? "" : PlainText(loss.q);
        law = loss.qLaw;
        frequency =
            loss.qFrequencyHz == 0 ? "" : ExactText(loss.qFrequencyHz, "Hz", InputUnit::Hertz);
        seriesR = ExactText(loss.seriesR, "\u03A9", InputUnit::Ohm);
    };
    PartsFormInput input;
    input.series = settings.series;
    lossTexts(settings.losses.inductors, input.inductorQ, input.inductorLaw,
              input.inductorQFrequency, input.inductorSeriesR);
    lossTexts(settings.losses.capacitors, input.capacitorQ, input.capacitorLaw,
              input.capacitorQFrequency, input.capacitorSeriesR);
    input.inductorTolerance = PlainText(settings.yield.tolerances.inductorPercent);
    input.capacitorTolerance = PlainText(settings.yield.tolerances.capacitorPercent);
    input.distribution = settings.yield.tolerances.distribution;
    input.trials = std::to_string(settings.yield.trials);
    input.seed = std::to_string(settings.yield.seed);
    return input;
}

std::optional<DesignRequirements> RequirementsOf(const DesignFormInput& input,
                                                 const FormReading& reading) {
    if (!reading.request) {
        return std::nullopt;
    }
    const HighPassRequest& request = *reading.request;
    DesignRequirements requirements;
    requirements.approximation = request.approximation;
    requirements.rippleDb = request.rippleDb;
    requirements.cutoffMeaning = request.cutoffMeaning;
    requirements.cutoffHz = request.cutoffHz;
    requirements.order = input.order;
    requirements.stopBand = reading.stopBand;
    requirements.sourceR = request.sourceR;
    requirements.loadR = request.loadR;
    requirements.form = request.form;
    return requirements;
}

DesignFormInput FormInputOf(const DesignRequirements& r) {
    DesignFormInput input;
    input.approximation = r.approximation;
    input.ripple = PlainText(r.rippleDb);
    input.cutoffMeaning = r.cutoffMeaning;
    input.cutoff = ExactText(r.cutoffHz, "Hz", InputUnit::Hertz);
    input.order = r.order;
    input.stopEdge = r.stopBand ? ExactText(r.stopBand->stopEdgeHz, "Hz", InputUnit::Hertz) : "";
    input.stopAttenuation = r.stopBand ? PlainText(r.stopBand->attenuationDb) : "";
    input.sourceR = ExactText(r.sourceR, "\u03A9", InputUnit::Ohm);
    input.loadR = ExactText(r.loadR, "\u03A9", InputUnit::Ohm);
    input.form = r.form;
    return input;
}

} // namespace lchp
