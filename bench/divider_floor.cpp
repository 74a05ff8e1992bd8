// The least a point of the sweep kernel can cost on one core: its twelve divisions, the level's
// square root and its one log (or the phase's atan), with nothing else. The divisions of a group
// are independent of one another and of the calls, so that the divider and the calls overlap as
// far as the processor lets them; the calls are given the kernel's own arguments, since the cost
// of atan depends on them. Built like the kernel, once per instruction set with its options, in
// groups of the kernel's width.

#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

namespace lchp::bench::LCHP_KERNEL_ISA {

namespace {

#ifdef __AVX__
constexpr int kGroup = 4;
#else
constexpr int kGroup = 2;
#endif
constexpr auto kEachLane = std::make_index_sequence<kGroup>();

using Lanes = double __attribute__((vector_size(kGroup * sizeof(double))));

Lanes Load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <double (*Function)(double), std::size_t... lane>
Lanes EachLane(Lanes v, std::index_sequence<lane...>) {
    return Lanes{Function(v[lane])...};
}

double Sqrt(double v) {
    return std::sqrt(v);
}

double Log(double v) {
    return std::log(v);
}

double Atan(double v) {
    return std::atan(v);
}

// Twelve divisions, none waiting for another; their sum keeps them all.
Lanes TwelveDivisions(Lanes f) {
    return (f + 1) / f + (f + 2) / f + (f + 3) / f + (f + 4) / f + (f + 5) / f + (f + 6) / f +
           (f + 7) / f + (f + 8) / f + (f + 9) / f + (f + 10) / f + (f + 11) / f + (f + 12) / f;
}

template <bool level> double Floor(const double* f, const double* argument, std::size_t points) {
    Lanes total{};
    for (std::size_t i = 0; i + kGroup <= points; i += kGroup) {
        const Lanes called = level ? EachLane<Log>(Load(argument + i), kEachLane)
                                   : EachLane<Atan>(Load(argument + i), kEachLane);
        const Lanes divided = TwelveDivisions(Load(f + i));
        total += called + (level ? EachLane<Sqrt>(divided, kEachLane) : divided);
    }
    double sum = 0;
    for (int lane = 0; lane < kGroup; ++lane) {
        sum += total[lane];
    }
    return sum;
}

} // namespace

// The floor of points frequencies f (points a multiple of the group width), the log or atan taken
// of argument (|H| or the tangent of the phase at each f); a sum of the results, for the caller
// to keep.
double LevelFloor(const double* f, const double* magnitude, std::size_t points) {
    return Floor<true>(f, magnitude, points);
}

double PhaseFloor(const double* f, const double* tangent, std::size_t points) {
    return Floor<false>(f, tangent, points);
}

} // namespace lchp::bench::LCHP_KERNEL_ISA
