#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lchp {

// The seed of a tolerance run as typed: decimal digits only, blanks around them allowed, 0 to
// 18446744073709551615 (2^64 - 1). Otherwise no seed and an Italian sentence saying why.
struct SeedReading {
    std::optional<std::uint64_t> seed;
    std::string message; // empty with a seed
};
SeedReading ReadSeed(std::string_view text);

// The number of trials as typed: decimal digits only, blanks around them allowed, 1 to
// kMaxTrials. Otherwise no count and an Italian sentence saying why.
struct TrialsReading {
    std::optional<std::size_t> trials;
    std::string message; // empty with a count
};
TrialsReading ReadTrials(std::string_view text);

} // namespace lchp
