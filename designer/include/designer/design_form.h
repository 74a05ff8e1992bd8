#pragma once

#include "filter/engineering_input.h"
#include "synthesis/high_pass_design.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace lchp {

// One slot per RequestField, in its order: Ripple, Cutoff, Order, StopEdge, StopAttenuation,
// SourceR, LoadR.
inline constexpr std::size_t kRequestFieldCount = 7;
template <typename T> using PerField = std::array<T, kRequestFieldCount>;

constexpr std::size_t Slot(RequestField field) {
    return static_cast<std::size_t>(field);
}

// What the window "Progetto" holds: the texts as typed and the choices made.
struct DesignFormInput {
    Approximation approximation = Approximation::Chebyshev;
    std::string ripple = "0,1";                              // dB; read for Chebyshev only
    CutoffMeaning cutoffMeaning = CutoffMeaning::RippleEdge; // Chebyshev only
    std::string cutoff = "1M";                               // Hz
    // 1 to kMaxOrder, or nullopt: the least order that meets the stop band ("da requisiti").
    std::optional<int> order = 5;
    // The stop band: needed without an order; with one, optional (both or neither), for the
    // attenuation figure and the mask.
    std::string stopEdge;        // Hz
    std::string stopAttenuation; // dB
    std::string sourceR = "50";  // ohm
    std::string loadR = "50";    // ohm
    LadderForm form = LadderForm::Pi;
};

// The form read field by field.
struct FormReading {
    // Each field's Italian message, empty where the field is sound: the reader's reason for a
    // text that is no number, otherwise the synthesis' for a value it cannot take. A field that
    // is not read (the ripple of a Butterworth) never has one.
    PerField<std::string> messages;
    // The request, when no field has a message. With an order given it holds no stop band.
    std::optional<HighPassRequest> request;
    // The stop band the fields give, checked, in either mode.
    std::optional<StopBandRequirement> stopBand;
};

// Reads every field, so that each shows its own message at once; nothing is computed from a
// field that has one.
FormReading ReadDesignForm(const DesignFormInput& input);

// What the window shows for a form: every field's message, and either the design or, for a
// request sound field by field that no ladder can realise (an even-order Chebyshev between equal
// resistances, a stop band needing more than kMaxOrder elements, element values out of range),
// the synthesis' problem with its alternatives. Its message stands beside its field too.
struct FormDesign {
    FormReading reading;
    std::optional<HighPassDesign> design;
    std::optional<DesignProblem> problem;
};

FormDesign DesignFromForm(const DesignFormInput& input);

// What a field's text reads as, for the user to check beside the field: "= 1,000 MHz" for "1M"
// in Hz, "= 0,1 dB" (dB as typed, the shortest digits); empty for a text that is no number.
std::string ReadBack(const std::string& text, InputUnit unit);

// The form with the fields an alternative changes (load resistance, form, order) written so that
// they read back as the alternative's request, the rest as it was.
DesignFormInput ApplyAlternative(const DesignFormInput& input, const HighPassRequest& alternative);

} // namespace lchp
