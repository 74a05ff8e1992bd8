#pragma once

#include <cstdint>

namespace lchp {

// The pseudo-random numbers of one trial of a tolerance run: a stream of its own for each
// (seed, trial), so that a trial draws the same values whichever thread runs it and whatever
// ran before. Written out so that anyone can transcribe it (the tests do, in Python):
//   Mix(z):  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9; z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
//            return z ^ (z >> 31)                                  (all modulo 2^64)
//   start:   state = Mix(seed ^ Mix(trial ^ 0x6A09E667F3BCC909))
//   bits:    state += 0x9E3779B97F4A7C15; return Mix(state)           (SplitMix64)
//   uniform: (bits >> 11) * 2^-53, in [0, 1)
//   normal:  u1 = uniform, u2 = uniform; sqrt(-2 ln(1 - u1)) * cos(2 pi u2)   (Box-Muller)
class TrialStream {
public:
    TrialStream(std::uint64_t seed, std::uint64_t trial);

    // A stream from a SplitMix64 state as it is, without the start above: for checking the
    // generator against its published outputs.
    static TrialStream FromState(std::uint64_t state);

    // The next 64 bits.
    std::uint64_t NextBits();

    // The next uniform number in [0, 1), a multiple of 2^-53.
    double NextUniform();

    // The next standard normal number (mean 0, deviation 1), from two uniforms.
    double NextNormal();

private:
    struct RawState {};
    TrialStream(RawState, std::uint64_t state) : state_(state) {}

    std::uint64_t state_;
};

} // namespace lchp
