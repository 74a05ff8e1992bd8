#pragma once

#include "design_file/design_document.h"
#include "designer/design_form.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace lchp {

// The real parts and tolerances of a design, as the window keeps them beside its requirements.
struct PartSettings {
    PartSeries series;
    KindLosses losses;
    YieldSettings yield;
};

// What the panel "Componenti reali e tolleranze" holds: the texts as typed and the choices made.
// An empty Q is an ideal part's (no loss from a Q).
struct PartsFormInput {
    PartSeries series;
    std::string inductorQ;
    QLaw inductorLaw = QLaw::ConstantQ;
    std::string inductorQFrequency = "1M"; // Hz
    std::string inductorSeriesR = "0";     // ohm, the DC resistance
    std::string capacitorQ;
    QLaw capacitorLaw = QLaw::ConstantQ;
    std::string capacitorQFrequency = "1M"; // Hz
    std::string capacitorSeriesR = "0";     // ohm, the ESR
    std::string inductorTolerance = "5";    // %
    std::string capacitorTolerance = "2";   // %
    Distribution distribution = Distribution::Uniform;
    std::string trials = "1000";
    std::string seed = "1";
};

// The panel's text fields, for a message beside each.
enum class PartsField {
    InductorQ,
    InductorQFrequency,
    InductorSeriesR,
    CapacitorQ,
    CapacitorQFrequency,
    CapacitorSeriesR,
    InductorTolerance,
    CapacitorTolerance,
    Trials,
    Seed,
};
inline constexpr std::size_t kPartsFieldCount = 10;

// The panel read field by field: each field's Italian message (empty where sound), and the
// settings when every field is sound. A Q above 0 or empty; a Q frequency above 0 where the law
// needs it; a series resistance 0 or above; tolerances from 0 to below 100 %, with or without a
// '%'; trials from 1 to kMaxTrials and a seed from 0 to 2^64 - 1, digits only. Numbers in the
// grammar of ReadEngineering: a Q and a tolerance take neither prefix nor unit.
struct PartsReading {
    std::array<std::string, kPartsFieldCount> messages;
    std::optional<PartSettings> settings;
};
PartsReading ReadPartsForm(const PartsFormInput& input);

// The panel's texts for settings, each reading back as the very same value.
PartsFormInput PartsFormOf(const PartSettings& settings);

// The requirements of a form read without a message (the request and the stop band of the
// reading); nullopt when the reading has no request.
std::optional<DesignRequirements> RequirementsOf(const DesignFormInput& input,
                                                 const FormReading& reading);

// The form's texts for requirements, each reading back as the very same value.
DesignFormInput FormInputOf(const DesignRequirements& requirements);

} // namespace lchp
