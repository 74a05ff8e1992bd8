#pragma once

#include <cstdint>

namespace lchp::bench {

// The sweep's formulas written out once more as the plainest loop a programmer would write: one
// thread, complex operations inline, no drawing. It is the yardstick the sweeps are measured
// against, so it is kept apart from the project's own code and always built -O2.
struct PlainTotals {
    double x = 0;
    double y = 0;
    std::uint64_t points = 0;
};

PlainTotals PlainAmplitudeLoop(double R, double L, double C, double Fmax, double Passo,
                               const char* cellsText);
PlainTotals PlainPhaseLoop(double R, double L, double C, double Fmax, double Passo);

} // namespace lchp::bench
