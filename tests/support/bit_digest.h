#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace lchp {

// The bits of a result as compared and digested. Every NaN counts as one value: its sign and
// payload say nothing about the result, and a compiler may swap the operands of a commutative
// operation, which decides which NaN comes through.
inline std::uint64_t ResultBits(double value) {
    return std::isnan(value) ? 0x7FF8000000000000U : std::bit_cast<std::uint64_t>(value);
}

inline std::uint32_t ResultBits(float value) {
    return std::isnan(value) ? 0x7FC00000U : std::bit_cast<std::uint32_t>(value);
}

// FNV-1a, 64 bits, over the bytes of every value folded in, low byte first.
class BitDigest {
public:
    void Fold(std::uint64_t value, int bytes = 8) {
        for (int i = 0; i < bytes; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFFU;
            hash_ *= 0x100000001B3U;
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325U;
};

} // namespace lchp
