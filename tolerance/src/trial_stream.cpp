#include "tolerance/trial_stream.h"

#include <cmath>
#include <numbers>

namespace lchp {

namespace {

constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15;
constexpr std::uint64_t kTrialKey = 0x6A09E667F3BCC909;
constexpr double kTwoToMinus53 = 0x1p-53;

std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
}

} // namespace

TrialStream::TrialStream(std::uint64_t seed, std::uint64_t trial)
    : state_(Mix(seed ^ Mix(trial ^ kTrialKey))) {}

TrialStream TrialStream::FromState(std::uint64_t state) {
    return TrialStream(RawState{}, state);
}

std::uint64_t TrialStream::NextBits() {
    state_ += kGamma;
    return Mix(state_);
}

double TrialStream::NextUniform() {
    return static_cast<double>(NextBits() >> 11) * kTwoToMinus53;
}

double TrialStream::NextNormal() {
    const double u1 = NextUniform();
    const double u2 = NextUniform();
    // 1 - u1 is in (0, 1]: the logarithm stays finite.
    return std::sqrt(-2 * std::log(1 - u1)) * std::cos(2 * std::numbers::pi * u2);
}

} // namespace lchp
