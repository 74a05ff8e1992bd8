// Cost of a point in the sweep kernel alone, on one core, for each instruction set this machine
// runs, against the floor its arithmetic sets (divider_floor.cpp): the same divisions, square
// root and log or atan with nothing else. The per_point counter is the CPU time of a point, and
// kernel / floor per instruction set is read off one run.
// KernelOverFloor rows run the two in turns and give the ratio itself, steadier than the rows
// run apart when the machine is busy.
// The points are the worked design's (Fo 1000 Hz, 8 ohm) from 1 Hz in 1 Hz steps, 4096 of them,
// so that they stay in the first-level cache. With other work on the machine, many short
// repetitions and their min rows give steadier figures, for example
// --benchmark_repetitions=40 --benchmark_min_time=0.02 --benchmark_report_aggregates_only=true.

#include "chart/sweep_kernel.h"
#include "filter/cell_response.h"
#include "filter/design.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace lchp::bench {

#define LCHP_DECLARE_FLOOR(isa)                                                                    \
    namespace isa {                                                                                \
    double LevelFloor(const double* f, const double* magnitude, std::size_t points);               \
    double PhaseFloor(const double* f, const double* tangent, std::size_t points);                 \
    }
LCHP_DECLARE_FLOOR(base)
#if defined(__x86_64__)
LCHP_DECLARE_FLOOR(avx2)
#endif
#undef LCHP_DECLARE_FLOOR

namespace {

constexpr int kPoints = 64 * kernel::kLanes;

using Floor = double (*)(const double*, const double*, std::size_t);

struct Floors {
    Floor level;
    Floor phase;
};

Floors FloorsFor(kernel::Isa isa) {
#if defined(__x86_64__)
    if (isa == kernel::Isa::Avx2) {
        return {avx2::LevelFloor, avx2::PhaseFloor};
    }
#else
    (void)isa;
#endif
    return {base::LevelFloor, base::PhaseFloor};
}

std::string IsaName(kernel::Isa isa) {
    return isa == kernel::Isa::Avx2 ? "avx2" : "base";
}

std::vector<double> Frequencies() {
    std::vector<double> f(kPoints);
    for (int i = 0; i < kPoints; ++i) {
        f[static_cast<std::size_t>(i)] = 1 + i;
    }
    return f;
}

kernel::SweepCell WorkedCell() {
    const Design design = DesignValues(1000, TypeResistance(8, "Butterworth"));
    return {.R = 8, .L = design.L, .C = design.C, .Fmax = kPoints};
}

// CPU time per point, as a counter, so that the min rows give the fastest repetition's figure.
void CountPoints(benchmark::State& run) {
    run.counters["per_point"] =
        benchmark::Counter(static_cast<double>(run.iterations()) * kPoints,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The blocks of a pass.
using Blocks = std::vector<kernel::PointBlock>;

constexpr int kAtOnce = kernel::kBlocksAtOnce * kernel::kLanes;
static_assert(kPoints % kAtOnce == 0, "a pass is whole calls");

// One pass of the kernel over all the points, as many blocks at a time as a sweep computes.
void LevelPass(kernel::Isa isa, const kernel::SweepCell& cell, const std::vector<double>& f,
               const std::vector<std::int16_t>& cells, Blocks& blocks) {
    for (int start = 0; start < kPoints; start += kAtOnce) {
        kernel::AmplitudeBlocks(isa, cell, f.data() + start, cells.data() + start, blocks.data(),
                                kernel::kBlocksAtOnce);
    }
}

void PhasePass(kernel::Isa isa, const kernel::SweepCell& cell, const std::vector<double>& f,
               Blocks& blocks) {
    for (int start = 0; start < kPoints; start += kAtOnce) {
        kernel::PhaseBlocks(isa, cell, f.data() + start, blocks.data(), kernel::kBlocksAtOnce);
    }
}

void KernelLevel(benchmark::State& run, kernel::Isa isa) {
    const std::vector<double> f = Frequencies();
    const kernel::SweepCell cell = WorkedCell();
    const std::vector<std::int16_t> cells(kPoints, 1);
    Blocks blocks(kernel::kBlocksAtOnce);
    for (auto _ : run) {
        LevelPass(isa, cell, f, cells, blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    CountPoints(run);
}

void KernelPhase(benchmark::State& run, kernel::Isa isa) {
    const std::vector<double> f = Frequencies();
    const kernel::SweepCell cell = WorkedCell();
    Blocks blocks(kernel::kBlocksAtOnce);
    for (auto _ : run) {
        PhasePass(isa, cell, f, blocks);
        benchmark::DoNotOptimize(blocks.data());
    }
    CountPoints(run);
}

// |H| at each frequency for the level's floor, the tangent of its phase for the phase's: the
// arguments the kernel hands the C library.
std::vector<double> CallArguments(bool level) {
    const kernel::SweepCell cell = WorkedCell();
    std::vector<double> arguments;
    for (const double f : Frequencies()) {
        const Complex H = CellResponse(f, cell.R, cell.L, cell.C);
        const double re = H.re == 0 && H.im != 0 ? 0.00000001 : H.re;
        arguments.push_back(level ? std::sqrt(H.re * H.re + H.im * H.im) : H.im / re);
    }
    return arguments;
}

void FloorOf(benchmark::State& run, Floor floor, bool level) {
    const std::vector<double> f = Frequencies();
    const std::vector<double> arguments = CallArguments(level);
    for (auto _ : run) {
        benchmark::DoNotOptimize(floor(f.data(), arguments.data(), f.size()));
    }
    CountPoints(run);
}

double Least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The CPU time of this thread in nanoseconds.
double ThreadNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

// The kernel and its floor in turns, a pass over all the points each, so that both of a pair run
// while the core is in the same state: another thread on the same core, frequent on a busy
// machine, slows the divider-bound floor more than the kernel, and rows run apart catch the
// two in different states. ratio is the median pair's kernel / floor; kernel_ns and floor_ns
// the median CPU times of a point.
void KernelOverFloor(benchmark::State& run, kernel::Isa isa, Floor floor, bool level) {
    const std::vector<double> f = Frequencies();
    const std::vector<double> arguments = CallArguments(level);
    const kernel::SweepCell cell = WorkedCell();
    const std::vector<std::int16_t> cells(kPoints, 1);
    Blocks blocks(kernel::kBlocksAtOnce);
    std::vector<double> kernelTimes;
    std::vector<double> floorTimes;
    std::vector<double> ratios;
    for (auto _ : run) {
        const double start = ThreadNanoseconds();
        if (level) {
            LevelPass(isa, cell, f, cells, blocks);
        } else {
            PhasePass(isa, cell, f, blocks);
        }
        benchmark::DoNotOptimize(blocks.data());
        const double between = ThreadNanoseconds();
        benchmark::DoNotOptimize(floor(f.data(), arguments.data(), f.size()));
        const double end = ThreadNanoseconds();
        kernelTimes.push_back((between - start) / kPoints);
        floorTimes.push_back((end - between) / kPoints);
        ratios.push_back((between - start) / (end - between));
    }
    run.counters["ratio"] = Median(ratios);
    run.counters["kernel_ns"] = Median(kernelTimes);
    run.counters["floor_ns"] = Median(floorTimes);
}

void Register() {
    for (const kernel::Isa isa : kernel::SupportedIsas()) {
        const std::string name = IsaName(isa);
        const Floors floors = FloorsFor(isa);
        for (auto* b : {
                 benchmark::RegisterBenchmark(("KernelLevel/" + name).c_str(), KernelLevel, isa),
                 benchmark::RegisterBenchmark(("FloorLevel/" + name).c_str(), FloorOf, floors.level,
                                              true),
                 benchmark::RegisterBenchmark(("KernelPhase/" + name).c_str(), KernelPhase, isa),
                 benchmark::RegisterBenchmark(("FloorPhase/" + name).c_str(), FloorOf, floors.phase,
                                              false),
             }) {
            b->ComputeStatistics("min", Least);
        }
        benchmark::RegisterBenchmark(("KernelOverFloorLevel/" + name).c_str(), KernelOverFloor, isa,
                                     floors.level, true);
        benchmark::RegisterBenchmark(("KernelOverFloorPhase/" + name).c_str(), KernelOverFloor, isa,
                                     floors.phase, false);
    }
}

} // namespace
} // namespace lchp::bench

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    lchp::bench::Register();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
