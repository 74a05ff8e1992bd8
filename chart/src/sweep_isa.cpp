#include "chart/sweep_kernel.h"

namespace lchp::kernel {

// One build of sweep_kernel.cpp per instruction set.
#define LCHP_DECLARE_KERNEL(isa)                                                                   \
    namespace isa {                                                                                \
    void AmplitudeBlock(const SweepCell& cell, const double* f, const std::int16_t* cells,         \
                        PointBlock& block);                                                        \
    void PhaseBlock(const SweepCell& cell, const double* f, PointBlock& block);                    \
    std::size_t StraightRun(const WalkLine& line, double* out, std::size_t capacity,               \
                            double& next);                                                         \
    }
LCHP_DECLARE_KERNEL(plain)
LCHP_DECLARE_KERNEL(avx2)
LCHP_DECLARE_KERNEL(avx512)
#undef LCHP_DECLARE_KERNEL

std::vector<Isa> SupportedIsas() {
    std::vector<Isa> isas{Isa::Plain};
    if (__builtin_cpu_supports("avx2")) {
        isas.push_back(Isa::Avx2);
    }
    if (__builtin_cpu_supports("avx512f")) {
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
    switch (isa) {
    case Isa::Avx512:
        avx512::AmplitudeBlock(cell, f, cells, block);
        return;
    case Isa::Avx2:
        avx2::AmplitudeBlock(cell, f, cells, block);
        return;
    case Isa::Plain:
        plain::AmplitudeBlock(cell, f, cells, block);
        return;
    }
}

void PhaseBlock(Isa isa, const SweepCell& cell, const double* f, PointBlock& block) {
    switch (isa) {
    case Isa::Avx512:
        avx512::PhaseBlock(cell, f, block);
        return;
    case Isa::Avx2:
        avx2::PhaseBlock(cell, f, block);
        return;
    case Isa::Plain:
        plain::PhaseBlock(cell, f, block);
        return;
    }
}

std::size_t StraightRun(Isa isa, const WalkLine& line, double* out, std::size_t capacity,
                        double& next) {
    switch (isa) {
    case Isa::Avx512:
        return avx512::StraightRun(line, out, capacity, next);
    case Isa::Avx2:
        return avx2::StraightRun(line, out, capacity, next);
    case Isa::Plain:
        break;
    }
    return plain::StraightRun(line, out, capacity, next);
}

} // namespace lchp::kernel
