#include "chart/sweep_kernel.h"

namespace lchp::kernel {

// One build of sweep_kernel.cpp per instruction set: the plain one everywhere, the wider ones
// on x86-64 only, where the processor is asked at run time which of them it runs.
#define LCHP_DECLARE_KERNEL(isa)                                                                   \
    namespace isa {                                                                                \
    void AmplitudeBlock(const SweepCell& cell, const double* f, const std::int16_t* cells,         \
                        PointBlock& block);                                                        \
    void AmplitudeExact(const SweepCell& cell, const double* f, const std::int16_t* cells,         \
                        PointBlock& block, ExactBlock& exact);                                     \
    void PhaseBlock(const SweepCell& cell, const double* f, PointBlock& block);                    \
    void PhaseExact(const SweepCell& cell, const double* f, PointBlock& block, ExactBlock& exact); \
    std::size_t StraightRun(const WalkLine& line, double* out, std::size_t capacity,               \
                            double& next);                                                         \
    }
LCHP_DECLARE_KERNEL(plain)
#if defined(__x86_64__)
LCHP_DECLARE_KERNEL(avx2)
LCHP_DECLARE_KERNEL(avx512)
#endif
#undef LCHP_DECLARE_KERNEL

namespace {

// The entry points of one build.
struct Build {
    decltype(&plain::AmplitudeBlock) amplitude;
    decltype(&plain::AmplitudeExact) amplitudeExact;
    decltype(&plain::PhaseBlock) phase;
    decltype(&plain::PhaseExact) phaseExact;
    decltype(&plain::StraightRun) straightRun;
};

#define LCHP_BUILD(isa)                                                                            \
    Build {                                                                                        \
        isa::AmplitudeBlock, isa::AmplitudeExact, isa::PhaseBlock, isa::PhaseExact,                \
            isa::StraightRun                                                                       \
    }

// Which instruction sets the processor runs, asked once.
struct Support {
    bool avx2 = false;
    bool avx512 = false;
};

const Support& ProcessorSupport() {
    static const Support support = [] {
        Support s;
#if defined(__x86_64__)
        s.avx2 = __builtin_cpu_supports("avx2") != 0;
        s.avx512 = __builtin_cpu_supports("avx512f") != 0;
#endif
        return s;
    }();
    return support;
}

// The build for isa, or the plain one where the processor lacks isa: a wider build would fault.
const Build& BuildFor(Isa isa) {
    static constexpr Build kPlain = LCHP_BUILD(plain);
#if defined(__x86_64__)
    static constexpr Build kAvx2 = LCHP_BUILD(avx2);
    static constexpr Build kAvx512 = LCHP_BUILD(avx512);
    switch (isa) {
    case Isa::Avx512:
        return ProcessorSupport().avx512 ? kAvx512 : kPlain;
    case Isa::Avx2:
        return ProcessorSupport().avx2 ? kAvx2 : kPlain;
    case Isa::Plain:
        break;
    }
#else
    (void)isa;
#endif
    return kPlain;
}

#undef LCHP_BUILD

} // namespace

std::vector<Isa> SupportedIsas() {
    std::vector<Isa> isas{Isa::Plain};
    if (ProcessorSupport().avx2) {
        isas.push_back(Isa::Avx2);
    }
    if (ProcessorSupport().avx512) {
        isas.push_back(Isa::Avx512);
    }
    return isas;
}

Isa BestIsa() {
    static const Isa best = SupportedIsas().back();
    return best;
}

void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block) {
    BuildFor(isa).amplitude(cell, f, cells, block);
}

void AmplitudeBlock(Isa isa, const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block, ExactBlock& exact) {
    BuildFor(isa).amplitudeExact(cell, f, cells, block, exact);
}

void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block) {
    BuildFor(isa).phase(cell, f, block);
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
