#include "tolerance/run_input.h"

#include "tolerance/yield_run.h"

#include <limits>

namespace lchp {

namespace {

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The value of a run of decimal digits, nullopt when the text holds anything else or the value
// passes limit.
std::optional<std::uint64_t> Digits(std::string_view text, std::uint64_t limit) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (limit - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return value;
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace

SeedReading ReadSeed(std::string_view text) {
    const std::string_view digits = Trimmed(text);
    if (digits.empty()) {
        return {std::nullopt, "Scrivere il seme: un numero intero da 0 a 18446744073709551615."};
    }
    const auto seed = Digits(digits, std::numeric_limits<std::uint64_t>::max());
    if (!seed) {
        return {std::nullopt, AllDigits(digits)
                                  ? "Il seme supera 18446744073709551615."
                                  : "Il seme deve essere un numero intero di sole cifre, da 0 a "
                                    "18446744073709551615."};
    }
    return {seed, {}};
}

TrialsReading ReadTrials(std::string_view text) {
    const std::string range = "da 1 a " + std::to_string(kMaxTrials);
    const std::string_view digits = Trimmed(text);
    if (digits.empty()) {
        return {std::nullopt, "Scrivere il numero di prove: un intero " + range + "."};
    }
    const auto trials = Digits(digits, kMaxTrials);
    if (!trials || *trials == 0) {
        return {std::nullopt,
                "Le prove devono essere un numero intero di sole cifre, " + range + "."};
    }
    return {static_cast<std::size_t>(*trials), {}};
}

} // namespace lchp
