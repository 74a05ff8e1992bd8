#include "filter/engineering_input.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>

namespace lchp {

namespace {

constexpr std::string_view kMinusSign = "\u2212";
constexpr std::array<std::string_view, 3> kBlanks = {" ", "\t", "\u00A0"};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Removes one blank from the front of text; false when it starts with none.
bool DropBlank(std::string_view& text) {
    for (const std::string_view blank : kBlanks) {
        if (text.starts_with(blank)) {
            text.remove_prefix(blank.size());
            return true;
        }
    }
    return false;
}

std::string_view TrimBlanks(std::string_view text) {
    while (DropBlank(text)) {
    }
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (const std::string_view blank : kBlanks) {
            if (text.ends_with(blank)) {
                text.remove_suffix(blank.size());
                dropped = true;
            }
        }
    }
    return text;
}

std::string_view TakeDigits(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) {
        ++n;
    }
    const std::string_view digits = text.substr(0, n);
    text.remove_prefix(n);
    return digits;
}

// The exponent's digits as a number, held at a bound far beyond any double's exponent so that a
// thousand digits cannot overflow it.
constexpr std::int64_t kExponentBound = 1'000'000;

std::int64_t SaturatedValue(std::string_view digits) {
    std::int64_t value = 0;
    for (const char c : digits) {
        value = std::min(value * 10 + (c - '0'), kExponentBound);
    }
    return value;
}

// The parts of a decimal number, as typed.
struct DecimalNumber {
    bool negative = false;
    std::string_view whole;
    std::string_view fraction;
    std::int64_t exponent = 0;
};

// Power of ten of the first nonzero digit of the number (with its exponent); 0 when every digit
// is 0.
std::int64_t OrderOfMagnitude(const DecimalNumber& number) {
    const std::size_t first = number.whole.find_first_not_of('0');
    if (first != std::string_view::npos) {
        return static_cast<std::int64_t>(number.whole.size() - first) - 1 + number.exponent;
    }
    const std::size_t firstFraction = number.fraction.find_first_not_of('0');
    if (firstFraction == std::string_view::npos) {
        return 0;
    }
    return -static_cast<std::int64_t>(firstFraction) - 1 + number.exponent;
}

bool AllZeros(const DecimalNumber& number) {
    return number.whole.find_first_not_of('0') == std::string_view::npos &&
           number.fraction.find_first_not_of('0') == std::string_view::npos;
}

struct Prefix {
    std::string_view text;
    int exponent;
};

// "meg" first, so that its "m" is not taken for milli.
constexpr std::array<Prefix, 12> kPrefixes = {{
    {"meg", 6},
    {"MEG", 6},
    {"Meg", 6},
    {"p", -12},
    {"n", -9},
    {"u", -6},
    {"\u00B5", -6},
    {"\u03BC", -6},
    {"m", -3},
    {"k", 3},
    {"M", 6},
    {"G", 9},
}};

// The spellings of each unit, in InputUnit order.
constexpr std::array<std::array<std::string_view, 4>, 5> kUnitSpellings = {{
    {"Hz", "", "", ""},
    {"\u03A9", "\u2126", "ohm", "Ohm"},
    {"H", "", "", ""},
    {"F", "", "", ""},
    {"dB", "", "", ""},
}};

std::optional<InputUnit> UnitOf(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    for (std::size_t u = 0; u < kUnitSpellings.size(); ++u) {
        if (std::find(kUnitSpellings[u].begin(), kUnitSpellings[u].end(), text) !=
            kUnitSpellings[u].end()) {
            return static_cast<InputUnit>(u);
        }
    }
    return std::nullopt;
}

// The user's text in a message, cut after 24 characters (not inside a UTF-8 sequence).
std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 24;
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < text.size() && characters < kShown) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0U) == 0x80U) {
            ++end;
        }
        ++characters;
    }
    std::string quoted = "«";
    quoted.append(text.substr(0, end));
    if (end < text.size()) {
        quoted += "…";
    }
    quoted += "»";
    return quoted;
}

EngineeringInput Fault(InputFault fault, std::string message) {
    return {std::nullopt, fault, std::move(message)};
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// Whether suffix is a prefix letter and the unit written in the wrong case ("GHZ", "mhz",
// "KOHM"): the user meant something the reader will not guess.
bool WrongCase(std::string_view suffix, InputUnit unit) {
    for (const std::string_view spelling : kUnitSpellings[static_cast<std::size_t>(unit)]) {
        const std::string lowerSpelling = Lower(spelling);
        const std::string lowerSuffix = Lower(suffix);
        if (!spelling.empty() && lowerSuffix.size() >= lowerSpelling.size() &&
            lowerSuffix.size() <= lowerSpelling.size() + 1 &&
            lowerSuffix.ends_with(lowerSpelling)) {
            return true;
        }
    }
    return false;
}

EngineeringInput UnknownSuffix(std::string_view suffix, InputUnit unit) {
    if (WrongCase(suffix, unit)) {
        return Fault(InputFault::UnknownSuffix,
                     Quoted(suffix) + " non si legge: l'unità si scrive " +
                         std::string(UnitSymbol(unit)) +
                         " e nei prefissi maiuscole e minuscole contano (m milli, M mega, k "
                         "kilo, G giga).");
    }
    std::string message = Quoted(suffix) + " non è né un prefisso né un'unità: dopo il numero ";
    if (unit == InputUnit::Decibel) {
        message += "si può scrivere solo dB.";
    } else {
        message += "vanno un prefisso (p n u µ m k M G) e l'unità, ";
        message += UnitSymbol(unit);
        message += '.';
    }
    return Fault(InputFault::UnknownSuffix, std::move(message));
}

// Checks what follows the number; the prefix's power of ten, or the fault.
std::optional<EngineeringInput> ReadSuffix(std::string_view suffix, InputUnit unit,
                                           int& prefixExponent) {
    prefixExponent = 0;
    std::string_view rest = suffix;
    bool prefixed = false;
    for (const Prefix& prefix : kPrefixes) {
        if (rest.starts_with(prefix.text)) {
            rest.remove_prefix(prefix.text.size());
            prefixExponent = prefix.exponent;
            prefixed = true;
            break;
        }
    }
    const std::optional<InputUnit> written = UnitOf(rest);
    if (!rest.empty() && !written) {
        // "mhz" is not milli-"hz": say what the whole suffix is, not its tail.
        return UnknownSuffix(suffix, unit);
    }
    if (written && *written != unit) {
        return Fault(InputFault::WrongUnit, "Unità sbagliata: " + Quoted(rest) +
                                                " qui non vale, il valore è in " +
                                                std::string(UnitSymbol(unit)) + ".");
    }
    if (prefixed && unit == InputUnit::Decibel) {
        return Fault(InputFault::PrefixNotAllowed,
                     "I dB non prendono prefissi: scrivere il numero per intero, per esempio "
                     "0,1 dB.");
    }
    return std::nullopt;
}

EngineeringInput TooLarge() {
    return Fault(InputFault::TooLarge,
                 "Numero troppo grande: oltre il massimo che si può rappresentare (circa "
                 "1,8e308).");
}

EngineeringInput TooSmall() {
    return Fault(InputFault::TooSmall,
                 "Numero troppo piccolo: sotto il minimo che si può rappresentare con tutte le "
                 "cifre (circa 2,2e-308).");
}

// The double nearest to the number times 10^prefixExponent, rounded once, or the fault.
EngineeringInput Convert(const DecimalNumber& number, int prefixExponent) {
    if (AllZeros(number)) {
        return {number.negative ? -0.0 : 0.0, InputFault::Empty, {}};
    }
    const std::int64_t exponent = number.exponent + prefixExponent;
    std::string text;
    text.reserve(number.whole.size() + number.fraction.size() + 24);
    if (number.negative) {
        text += '-';
    }
    text.append(number.whole.empty() ? std::string_view("0") : number.whole);
    if (!number.fraction.empty()) {
        text += '.';
        text.append(number.fraction);
    }
    text += 'e';
    text += std::to_string(exponent);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const DecimalNumber scaled{number.negative, number.whole, number.fraction, exponent};
    if (error == std::errc::result_out_of_range || !std::isfinite(value)) {
        return OrderOfMagnitude(scaled) > 0 ? TooLarge() : TooSmall();
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        return Fault(InputFault::NotANumber, "Numero non leggibile.");
    }
    if (value == 0 || std::fabs(value) < std::numeric_limits<double>::min()) {
        return TooSmall();
    }
    return {value, InputFault::Empty, {}};
}

} // namespace

std::string_view UnitSymbol(InputUnit unit) {
    return kUnitSpellings[static_cast<std::size_t>(unit)][0];
}

EngineeringInput ReadEngineering(std::string_view text, InputUnit unit) {
    std::string_view rest = TrimBlanks(text);
    if (rest.empty()) {
        return Fault(InputFault::Empty, "Campo vuoto: scrivere un valore.");
    }
    DecimalNumber number;
    if (rest.starts_with('-') || rest.starts_with('+')) {
        number.negative = rest.front() == '-';
        rest.remove_prefix(1);
    } else if (rest.starts_with(kMinusSign)) {
        number.negative = true;
        rest.remove_prefix(kMinusSign.size());
    }
    number.whole = TakeDigits(rest);
    if (rest.starts_with('.') || rest.starts_with(',')) {
        rest.remove_prefix(1);
        number.fraction = TakeDigits(rest);
    }
    if (number.whole.empty() && number.fraction.empty()) {
        return Fault(InputFault::NotANumber, Quoted(TrimBlanks(text)) +
                                                 " non è un numero: scrivere per esempio 2,2k o "
                                                 "4.7n.");
    }
    if (rest.starts_with('e') || rest.starts_with('E')) {
        rest.remove_prefix(1);
        bool negativeExponent = false;
        if (rest.starts_with('-') || rest.starts_with('+')) {
            negativeExponent = rest.front() == '-';
            rest.remove_prefix(1);
        }
        const std::string_view digits = TakeDigits(rest);
        if (digits.empty()) {
            return Fault(InputFault::IncompleteExponent,
                         "Esponente incompleto: dopo la «e» servono le sue cifre, per esempio "
                         "1e3.");
        }
        number.exponent = negativeExponent ? -SaturatedValue(digits) : SaturatedValue(digits);
    }
    while (DropBlank(rest)) {
    }
    int prefixExponent = 0;
    if (std::optional<EngineeringInput> fault = ReadSuffix(rest, unit, prefixExponent)) {
        return *std::move(fault);
    }
    return Convert(number, prefixExponent);
}

} // namespace lchp
