// Fuzzes the reader of engineering numbers against a second reader built another way: a regular
// expression takes the text apart, the C library's strtod converts the number with the prefix's
// power added to its exponent. Both must accept the same texts and give the same double to the
// bit; a refusal must carry a message, an acceptance none.

#include "filter/engineering_input.h"
#include "print_input.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

namespace {

const char* const kBlank = "(?: |\\t|\\xC2\\xA0)";

// The grammar of one unit's field; the groups are sign, whole digits, fraction digits, exponent,
// prefix and unit.
std::regex GrammarOf(const char* unitAlternatives) {
    std::string pattern = "^";
    pattern += kBlank;
    pattern += "*([+-]|\\xE2\\x88\\x92)?([0-9]*)(?:[.,]([0-9]*))?(?:[eE]([+-]?[0-9]+))?";
    pattern += kBlank;
    pattern += "*(meg|MEG|Meg|p|n|u|\\xC2\\xB5|\\xCE\\xBC|m|k|M|G)?(";
    pattern += unitAlternatives;
    pattern += ")?";
    pattern += kBlank;
    pattern += "*$";
    return std::regex(pattern, std::regex::ECMAScript);
}

int PrefixPower(const std::string& prefix) {
    if (prefix.empty()) {
        return 0;
    }
    if (prefix == "meg" || prefix == "MEG" || prefix == "Meg" || prefix == "M") {
        return 6;
    }
    switch (prefix[0]) {
    case 'p':
        return -12;
    case 'n':
        return -9;
    case 'm':
        return -3;
    case 'k':
        return 3;
    case 'G':
        return 9;
    default:
        return -6; // u, µ and μ
    }
}

// The exponent's value, held at a million either way.
long ExponentOf(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    const bool negative = text[0] == '-';
    std::size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    while (start + 1 < text.size() && text[start] == '0') {
        ++start;
    }
    const std::string digits = text.substr(start);
    const long magnitude =
        digits.size() > 7 ? 1000000L : std::min(std::atol(digits.c_str()), 1000000L);
    return negative ? -magnitude : magnitude;
}

// The reference reading: the value when the text is accepted.
std::optional<double> ReferenceRead(const std::string& text, const std::regex& grammar,
                                    bool decibel) {
    std::smatch parts;
    if (!std::regex_match(text, parts, grammar)) {
        return std::nullopt;
    }
    const std::string whole = parts[2];
    const std::string fraction = parts[3];
    if (whole.empty() && fraction.empty()) {
        return std::nullopt;
    }
    const std::string prefix = parts[5];
    if (decibel && !prefix.empty()) {
        return std::nullopt;
    }
    const bool negative = parts[1].length() > 0 && parts[1] != "+";
    if ((whole + fraction).find_first_not_of('0') == std::string::npos) {
        return negative ? -0.0 : 0.0;
    }
    const long exponent = ExponentOf(parts[4]) + PrefixPower(prefix);
    const std::string number = (negative ? "-" : "") + (whole.empty() ? "0" : whole) + "." +
                               fraction + "e" + std::to_string(exponent);
    errno = 0;
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value) || std::fabs(value) < DBL_MIN ||
        (errno == ERANGE && std::fabs(value) == HUGE_VAL)) {
        return std::nullopt;
    }
    return value;
}

struct UnitCase {
    lchp::InputUnit unit;
    const char* alternatives;
};

const UnitCase kUnits[] = {
    {lchp::InputUnit::Hertz, "Hz"},   {lchp::InputUnit::Ohm, "\\xCE\\xA9|\\xE2\\x84\\xA6|ohm|Ohm"},
    {lchp::InputUnit::Henry, "H"},    {lchp::InputUnit::Farad, "F"},
    {lchp::InputUnit::Decibel, "dB"},
};

void Fail(std::string_view text, const char* what) {
    lchp::PrintInput(text);
    std::fputs(what, stderr);
    std::fputc('\n', stderr);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::setlocale(LC_NUMERIC, "C"); // strtod's separator is the point, whatever the machine
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte picks the field's unit, the rest is the typed text.
    const UnitCase& unitCase = kUnits[data[0] % std::size(kUnits)];
    static const std::regex grammars[] = {
        GrammarOf(kUnits[0].alternatives), GrammarOf(kUnits[1].alternatives),
        GrammarOf(kUnits[2].alternatives), GrammarOf(kUnits[3].alternatives),
        GrammarOf(kUnits[4].alternatives)};
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const lchp::EngineeringInput got = lchp::ReadEngineering(text, unitCase.unit);
    const std::optional<double> expected = ReferenceRead(
        text, grammars[data[0] % std::size(kUnits)], unitCase.unit == lchp::InputUnit::Decibel);
    if (got.value.has_value() != got.message.empty()) {
        Fail(text, "a value came with a message, or a refusal without one");
    }
    if (got.value.has_value() != expected.has_value()) {
        std::fprintf(stderr, "reader %s, reference %s\n", got.value ? "accepts" : "refuses",
                     expected ? "accepts" : "refuses");
        Fail(text, "the reader and the reference disagree on accepting the text");
    }
    if (got.value && std::memcmp(&*got.value, &*expected, sizeof(double)) != 0) {
        std::fprintf(stderr, "reader %a, reference %a\n", *got.value, *expected);
        Fail(text, "the reader and the reference read different values");
    }
    return 0;
}
