#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The unit a field of a window is typed in. Each may be written after the number or left out.
enum class InputUnit {
    Hertz,   // "Hz"
    Ohm,     // "Ω" (U+03A9 or the ohm sign U+2126) or "ohm"
    Henry,   // "H"
    Farad,   // "F"
    Decibel, // "dB", which takes no SI prefix
};

// Why a typed text is not a number the field can use.
enum class InputFault {
    Empty,              // nothing but blanks
    NotANumber,         // no decimal number at the start ("abc", "nan", "inf", "0x10")
    IncompleteExponent, // "1e", "1e+"
    UnknownSuffix,      // something after the number that is neither a prefix nor the unit
    WrongUnit,          // the unit of another kind of field ("1 kHz" for a resistance)
    PrefixNotAllowed,   // an SI prefix on dB
    TooLarge,           // beyond the largest double
    TooSmall,           // not zero, but below the smallest normal double (about 2,2e-308)
};

// What a field's text reads as: a value, or the fault and its Italian sentence for the user.
struct EngineeringInput {
    std::optional<double> value; // finite; 0 or at least the smallest normal double in magnitude
    InputFault fault = InputFault::Empty; // meaningful only without a value
    std::string message;                  // empty with a value
};

// Reads an engineering number typed into a field of unit. Grammar, with blanks (space, tab,
// no-break space) allowed around the number and before the prefix:
//   [sign] digits [separator digits] [e|E [sign] digits] [prefix] [unit]
// the separator a decimal comma or point ("2,2" and "2.2" alike, no thousands separators), the
// sign '+', '-' or U+2212, the prefix one of p n u µ (U+00B5 or U+03BC) m k M G: "m" is milli,
// mega is "M" or "meg" ("Meg", "MEG", as SPICE writes it). Prefix and unit are written as SI
// writes them, case and all: "mhz" is refused rather than read as millihertz.
// The value is the double nearest to the decimal number the text writes, prefix included: "4.7n"
// gives the double of the literal 4.7e-9, rounded once. Non-finite values, numbers beyond the
// double range and numbers so small that they lose digits are refused, never rounded to 0 or
// infinity.
EngineeringInput ReadEngineering(std::string_view text, InputUnit unit);

// The unit as the window writes it after a value: "Hz", "Ω", "H", "F", "dB".
std::string_view UnitSymbol(InputUnit unit);

} // namespace lchp
