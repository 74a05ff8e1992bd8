#include "designer/design_form.h"

#include "filter/engineering.h"
#include "filter/engineering_input.h"
#include "filter/italian_number.h"

#include <limits>
#include <string>

namespace lchp {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

bool Blank(const std::string& text) {
    const EngineeringInput read = ReadEngineering(text, InputUnit::Hertz);
    return !read.value && read.fault == InputFault::Empty;
}

// Reads the text of field; NaN (and the field's message) when it is no number.
double ReadField(FormReading& reading, RequestField field, const std::string& text,
                 InputUnit unit) {
    const EngineeringInput input = ReadEngineering(text, unit);
    if (!input.value) {
        reading.messages[Slot(field)] = input.message;
        return kNaN;
    }
    return *input.value;
}

// The stop band's two fields: both are needed to choose the order from them; with an order
// given, both or neither.
std::optional<StopBandRequirement> ReadStopBand(FormReading& reading,
                                                const DesignFormInput& input) {
    const bool edgeBlank = Blank(input.stopEdge);
    const bool attenuationBlank = Blank(input.stopAttenuation);
    if (input.order && edgeBlank && attenuationBlank) {
        return std::nullopt;
    }
    if (input.order && (edgeBlank || attenuationBlank)) {
        const RequestField missing =
            edgeBlank ? RequestField::StopEdge : RequestField::StopAttenuation;
        reading.messages[Slot(missing)] =
            "Campo vuoto: con un ordine fisso la frequenza e l'attenuazione della banda "
            "attenuata vanno date insieme, o lasciate vuote entrambe.";
    }
    if (!input.order) {
        const char* why = "Campo vuoto: per scegliere l'ordine dai requisiti servono la frequenza "
                          "e l'attenuazione della banda attenuata.";
        if (edgeBlank) {
            reading.messages[Slot(RequestField::StopEdge)] = why;
        }
        if (attenuationBlank) {
            reading.messages[Slot(RequestField::StopAttenuation)] = why;
        }
    }
    const double edge =
        edgeBlank ? kNaN
                  : ReadField(reading, RequestField::StopEdge, input.stopEdge, InputUnit::Hertz);
    const double attenuation = attenuationBlank
                                   ? kNaN
                                   : ReadField(reading, RequestField::StopAttenuation,
                                               input.stopAttenuation, InputUnit::Decibel);
    return StopBandRequirement{edge, attenuation};
}

// The text of a value that reads back as that very double: 4 digits where they suffice.
std::string FieldText(double value, std::string_view unit, InputUnit inputUnit) {
    const std::string short4 = EngineeringText(value, unit);
    const EngineeringInput back = ReadEngineering(short4, inputUnit);
    if (back.value && *back.value == value) {
        return short4;
    }
    return ShortestText(value);
}

} // namespace

FormReading ReadDesignForm(const DesignFormInput& input) {
    FormReading reading;
    HighPassRequest request;
    request.approximation = input.approximation;
    request.cutoffMeaning = input.cutoffMeaning;
    request.form = input.form;
    if (input.approximation == Approximation::Chebyshev) {
        request.rippleDb =
            ReadField(reading, RequestField::Ripple, input.ripple, InputUnit::Decibel);
    }
    request.cutoffHz = ReadField(reading, RequestField::Cutoff, input.cutoff, InputUnit::Hertz);
    request.order = input.order.value_or(0);
    request.stopBand = ReadStopBand(reading, input);
    request.sourceR = ReadField(reading, RequestField::SourceR, input.sourceR, InputUnit::Ohm);
    request.loadR = ReadField(reading, RequestField::LoadR, input.loadR, InputUnit::Ohm);

    // The synthesis judges the values: a field already refused keeps the reader's message.
    const auto judge = [&reading](const HighPassRequest& judged) {
        for (const DesignProblem& problem : RequestProblems(judged)) {
            std::string& message = reading.messages[Slot(problem.field)];
            if (message.empty()) {
                message = problem.message;
            }
        }
    };
    judge(request);
    if (input.order && request.stopBand) {
        HighPassRequest orderOnly = request;
        orderOnly.stopBand.reset();
        judge(orderOnly);
    }
    for (const std::string& message : reading.messages) {
        if (!message.empty()) {
            return reading;
        }
    }
    reading.stopBand = request.stopBand;
    if (input.order) {
        request.stopBand.reset();
    }
    reading.request = request;
    return reading;
}

FormDesign DesignFromForm(const DesignFormInput& input) {
    FormDesign result{ReadDesignForm(input), std::nullopt, std::nullopt};
    if (!result.reading.request) {
        return result;
    }
    DesignOutcome outcome = DesignHighPass(*result.reading.request);
    if (outcome.problem) {
        result.reading.messages[Slot(outcome.problem->field)] = outcome.problem->message;
        result.problem = std::move(outcome.problem);
    } else {
        result.design = std::move(outcome.design);
    }
    return result;
}

std::string ReadBack(const std::string& text, InputUnit unit) {
    const EngineeringInput input = ReadEngineering(text, unit);
    if (!input.value) {
        return {};
    }
    if (unit == InputUnit::Decibel) {
        return "= " + ShortestText(*input.value) + " dB";
    }
    return "= " + EngineeringText(*input.value, UnitSymbol(unit));
}

DesignFormInput ApplyAlternative(const DesignFormInput& input, const HighPassRequest& alternative) {
    DesignFormInput applied = input;
    applied.loadR = FieldText(alternative.loadR, "\u03A9", InputUnit::Ohm);
    applied.form = alternative.form;
    if (input.order) {
        applied.order = alternative.order;
    }
    return applied;
}

} // namespace lchp
