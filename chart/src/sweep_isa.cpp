#include "chart/sweep_kernel.h"

#include <algorithm>

namespace lchp::kernel {

// One build of sweep_kernel.cpp per instruction set: the base one everywhere, AVX2 on x86-64
// only, where the processor is asked at run time whether it runs it.
#define LCHP_DECLARE_KERNEL(isa)                                                                   \
    namespace isa {                                                                                \
    void AmplitudeBlocks(const SweepCell& cell, const double* f, const std::int16_t* cells,        \
                         PointBlock* blocks, std::size_t count);                                   \
    void AmplitudeExact(const SweepCell& cell, const double* f, const std::int16_t* cells,         \
                        PointBlock& block, ExactBlock& exact);                                     \
    void PhaseBlocks(const SweepCell& cell, const double* f, PointBlock* blocks,                   \
                     std::size_t count);                                                           \
    void PhaseExact(const SweepCell& cell, const double* f, PointBlock& block, ExactBlock& exact); \
    std::size_t StraightRun(const WalkLine& line, double* out, std::size_t capacity,               \
                            double& next);                                                         \
    }
LCHP_DECLARE_KERNEL(base)
#if defined(__x86_64__)
LCHP_DECLARE_KERNEL(avx2)
#endif
#undef LCHP_DECLARE_KERNEL

namespace {

// The entry points of one build.
struct Build {
    decltype(&base::AmplitudeBlocks) amplitude;
    decltype(&base::AmplitudeExact) amplitudeExact;
    decltype(&base::PhaseBlocks) phase;
    decltype(&base::PhaseExact) phaseExact;
    decltype(&base::StraightRun) straightRun;
};

#define LCHP_BUILD(isa)                                                                            \
    Build {                                                                                        \
        isa::AmplitudeBlocks, isa::AmplitudeExact, isa::PhaseBlocks, isa::PhaseExact,              \
            isa::StraightRun                                                                       \
    }

// Whether the processor runs AVX2, asked once.
bool RunsAvx2() {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2") != 0;
    return avx2;
#else
    return false;
#endif
}

// The build for isa, or the base one where the processor lacks isa: a wider build would fault.
const Build& BuildFor(Isa isa) {
    static constexpr Build kBase = LCHP_BUILD(base);
#if defined(__x86_64__)
    static constexpr Build kAvx2 = LCHP_BUILD(avx2);
    if (isa == Isa::Avx2 && RunsAvx2()) {
        return kAvx2;
    }
#else
    (void)isa;
#endif
    return kBase;
}

#undef LCHP_BUILD

// Hands compute count blocks from blocks, kBlocksAtOnce at a time at most (the first one's index
// and their count), each call's first block holding the pixel of the point before it.
template <class Compute> void InCalls(PointBlock* blocks, std::size_t count, Compute compute) {
    constexpr auto kAtOnce = static_cast<std::size_t>(kBlocksAtOnce);
    for (std::size_t first = 0; first < count; first += kAtOnce) {
        if (first > 0) {
            blocks[first].lastColumn = blocks[first - 1].lastColumn;
            blocks[first].lastRow = blocks[first - 1].lastRow;
        }
        compute(first, std::min(count - first, kAtOnce));
    }
}

} // namespace

std::vector<Isa> SupportedIsas() {
    std::vector<Isa> isas{Isa::Base};
    if (RunsAvx2()) {
        isas.push_back(Isa::Avx2);
    }
    return isas;
}

Isa BestIsa() {
    static const Isa best = SupportedIsas().back();
    return best;
}

void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block) {
    BuildFor(isa).amplitude(cell, f, cells, &block, 1);
}

void AmplitudeBlocks(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                     PointBlock* blocks, std::size_t count) {
    const auto amplitude = BuildFor(isa).amplitude;
    InCalls(blocks, count, [&](std::size_t first, std::size_t n) {
        amplitude(cell, f + first * kLanes, cells + first * kLanes, blocks + first, n);
    });
}

void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block, ExactBlock& exact) {
    BuildFor(isa).amplitudeExact(cell, f, cells, block, exact);
}

void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block) {
    BuildFor(isa).phase(cell, f, &block, 1);
}

void PhaseBlocks(Isa isa, const SweepCell& cell, const double* f, PointBlock* blocks,
                 std::size_t count) {
    const auto phase = BuildFor(isa).phase;
    InCalls(blocks, count, [&](std::size_t first, std::size_t n) {
        phase(cell, f + first * kLanes, blocks + first, n);
    });
}

void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block,
                ExactBlock& exact) {
    BuildFor(isa).phaseExact(cell, f, block, exact);
}

std::size_t StraightRun(Isa isa, const WalkLine& line, double* out, std::size_t capacity,
                        double& next) {
    return BuildFor(isa).straightRun(line, out, capacity, next);
}

} // namespace lchp::kernel
