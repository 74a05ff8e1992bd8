#pragma once

#include <cstdint>
#include <vector>

namespace lchp::kernel {

// The instruction sets a sweep's points can be computed with. Every one gives the same bits:
// each lane does the same IEEE operations in the same order, with division and square root
// exact, no contraction, and the same C library log and atan called once per lane.
enum class Isa { Plain, Avx2, Avx512 };

// The instruction sets this machine runs, plainest first.
std::vector<Isa> SupportedIsas();
// The widest of them.
Isa BestIsa();

// Points per call: enough that the results of the per-lane log and atan calls have left the
// store buffer before the vector loads read them back.
inline constexpr int kLanes = 64;

// What every point of a sweep shares: the stored design and the chart's x scale 9200 / Fmax.
struct SweepCell {
    double R = 0;
    double L = 0;
    double C = 0;
    double Fmax = 0;
};

// The chart points of kLanes swept frequencies, as the sweeps draw them: x and y in twips in
// single precision, and whether they are drawn at all (a point with no single-precision place is
// not).
struct PointBlock {
    float x[kLanes] = {};
    float y[kLanes] = {};
    std::uint8_t drawn[kLanes] = {}; // 1 or 0
};

// f and cells (the cell count read at each point) hold kLanes values each.
void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block);
void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block);

} // namespace lchp::kernel
