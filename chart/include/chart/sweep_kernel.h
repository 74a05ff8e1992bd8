#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lchp::kernel {

// The instruction sets a sweep's points can be computed with. Every one gives the same bits:
// each lane does the same IEEE operations in the same order, with division and square root
// exact, no contraction, and the same C library log and atan called once per lane. Base is the
// architecture's own 128-bit vectors (SSE2 on x86-64, NEON on arm64) and builds everywhere; Avx2
// is 256-bit AVX2 without FMA, on x86-64 only. No build uses 512-bit vectors: where measured
// they divide no faster per value than 256-bit ones, and a group twice as wide would put twice as
// many calls between two stages of the pipeline.
enum class Isa { Base, Avx2 };

// The instruction sets this machine runs, plainest first; only Base off x86-64.
std::vector<Isa> SupportedIsas();
// The widest of them.
Isa BestIsa();

// Points per call. Within a call the points go through in overlapping groups, so a call should
// hold many groups.
inline constexpr int kLanes = 64;

// The most blocks the kernel computes in one pipeline (AmplitudeBlocks, PhaseBlocks), and as many
// as a sweep hands it at a time: enough that the pipeline's filling and draining costs little, few
// enough that the blocks stay in the first-level cache.
inline constexpr int kBlocksAtOnce = 16;

// What every point of a sweep shares: the stored design and the chart's x scale 9200 / Fmax.
struct SweepCell {
    double R = 0;
    double L = 0;
    double C = 0;
    double Fmax = 0;
};

// The chart points of kLanes swept frequencies, as the sweeps draw them: x and y in twips in
// single precision, and whether they are drawn at all (a point with no single-precision place is
// not). Bit i of drawn and newPixel stands for point i.
struct PointBlock {
    float x[kLanes] = {};
    float y[kLanes] = {};
    std::uint64_t drawn = 0;
    // The drawn points, less those known to lie in the pixel of the point before them (the last
    // point of the block before, for the first): those would only paint a pixel again.
    std::uint64_t newPixel = 0;
    // The pixel column and row of the block's last point, read back as those of the point before
    // the next block; -1 for none.
    std::int32_t lastColumn = -1;
    std::int32_t lastRow = -1;
};

// f and cells (the cell count read at each point) hold kLanes values each. An instruction set
// the machine does not run is taken as Base.
void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block);
void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block);

// AmplitudeBlock and PhaseBlock on count consecutive blocks in turn, f and cells holding
// count * kLanes values, blocks[0] holding the pixel of the point before the first block: the
// same points in less time, since the groups of one block overlap those of the next, up to
// kBlocksAtOnce blocks. Nothing for a count of 0.
void AmplitudeBlocks(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                     PointBlock* blocks, std::size_t count);
void PhaseBlocks(Isa isa, const SweepCell& cell, const double* f, PointBlock* blocks,
                 std::size_t count);

// The doubles of a block's points before they are narrowed for the chart: the level in dB or the
// phase in degrees, and x and y in twips. Kept whether or not the point is drawn (non-finite
// values included).
struct ExactBlock {
    double value[kLanes] = {};
    double x[kLanes] = {};
    double y[kLanes] = {};
};

// AmplitudeBlock and PhaseBlock, keeping each point's doubles in exact as well.
void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block, ExactBlock& exact);
void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block,
                ExactBlock& exact);

// A stretch of the walk f, f + Passo, f + Passo + Passo ... up to Fmax, guessed as the straight
// line f + k * step. Within a binade the additions advance by the same step (after the first one
// when Passo falls half-way between two steps), so the guess holds until the next power of two.
struct WalkLine {
    double f = 0;
    double step = 0;
    double Passo = 0;
    double Fmax = 0;
};

// The points f + k * step for k = 0, 1 ... into out as long as each one is in the sweep and the
// addition of Passo to it gives the next one, so every point written is the serial walk's own;
// at most capacity of them, out having room for capacity + kLanes. next is the walk's point after
// the last one written (f when none is).
std::size_t StraightRun(Isa isa, const WalkLine& line, double* out, std::size_t capacity,
                        double& next);

} // namespace lchp::kernel
