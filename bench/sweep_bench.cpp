// Cost of a swept point: the amplitude and phase sweeps drawing into a client-area-sized raster
// surface, against a plain scalar loop of the same formulas (plain_loop.cpp). One item is one
// swept point; times are wall-clock because a sweep may use several threads, so the ns per point
// of each benchmark is 1 / items_per_second, and sweep / plain loop is read off one run.

#include "chart/raster_surface.h"
#include "chart/raster_sweep.h"
#include "chart/sweeps.h"
#include "filter/design.h"
#include "plain_loop.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <mutex>
#include <string>

namespace {

using namespace lchp;

// The worked design (Fo 1000 Hz, 8 ohm, Butterworth) swept from 1 Hz in 1 Hz steps.
FilterState DesignOfPoints(std::int64_t points) {
    FilterState state;
    state.Fo = 1000;
    state.R = 8;
    state.Rt = TypeResistance(state.R, "Butterworth");
    const Design design = DesignValues(state.Fo, state.Rt);
    state.L = design.L;
    state.C = design.C;
    state.Fmax = static_cast<double>(points);
    state.Passo = 1;
    return state;
}

void CountPoints(benchmark::State& run) {
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations()) * run.range(0));
}

void AmplitudeSweepRaster(benchmark::State& run) {
    FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    const std::string cellsText = "Singola cellula";
    for (auto _ : run) {
        AmplitudeSweep(state, surface, cellsText);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

void AmplitudePlainLoop(benchmark::State& run) {
    const FilterState state = DesignOfPoints(run.range(0));
    for (auto _ : run) {
        benchmark::DoNotOptimize(bench::PlainAmplitudeLoop(state.R, state.L, state.C, state.Fmax,
                                                           state.Passo, "Singola cellula"));
    }
    CountPoints(run);
}

void PhaseSweepOneThread(benchmark::State& run) {
    const FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    const SweepPlan plan{kernel::BestIsa(), 1};
    for (auto _ : run) {
        RasterPhaseSweep(state, surface, nullptr, nullptr, plan);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

void PhaseSweepRaster(benchmark::State& run) {
    const FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    for (auto _ : run) {
        PhaseSweep(state, surface);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

// The same sweep on one thread: what the blocks of points gain before the second core does.
void AmplitudeSweepOneThread(benchmark::State& run) {
    FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    const std::string cellsText = "Singola cellula";
    const SweepPlan plan{kernel::BestIsa(), 1};
    for (auto _ : run) {
        RasterAmplitudeSweep(state, surface, cellsText, nullptr, nullptr, plan);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

void PhasePlainLoop(benchmark::State& run) {
    const FilterState state = DesignOfPoints(run.range(0));
    for (auto _ : run) {
        benchmark::DoNotOptimize(
            bench::PlainPhaseLoop(state.R, state.L, state.C, state.Fmax, state.Passo));
    }
    CountPoints(run);
}

// What the window's progress does at each report (LongSweepProgress::Proceed): keeps the counts
// for the dialog's timer and tells the sweep whether it was cancelled.
class WindowProgress final : public SweepProgress {
public:
    bool Proceed(std::uint64_t pointsDone, double pointsExpected) override {
        pointsDone_ = pointsDone;
        pointsExpected_ = pointsExpected;
        return !cancelled_;
    }

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> pointsDone_{0};
    std::atomic<double> pointsExpected_{0};
};

// The level's sweep as the window runs it: the machine's plan, progress reported, the pixels
// written under the lock the window's repaints take.
void AmplitudeSweepAsTheWindow(benchmark::State& run) {
    FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    const std::string cellsText = "Singola cellula";
    std::mutex surfaceLock;
    WindowProgress progress;
    for (auto _ : run) {
        AmplitudeSweep(state, surface, cellsText, &progress, &surfaceLock);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

void PhaseSweepAsTheWindow(benchmark::State& run) {
    const FilterState state = DesignOfPoints(run.range(0));
    RasterSurface surface(993, 727, 0xF0F0F0);
    std::mutex surfaceLock;
    WindowProgress progress;
    for (auto _ : run) {
        PhaseSweep(state, surface, &progress, &surfaceLock);
        benchmark::ClobberMemory();
    }
    CountPoints(run);
}

// 10^7 is the size the window's click-to-curve time is compared with.
void SweepSizes(benchmark::internal::Benchmark* b) {
    b->Arg(1'000)->Arg(1'000'000)->Arg(10'000'000)->Arg(100'000'000);
    b->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(AmplitudePlainLoop)->Apply(SweepSizes);
BENCHMARK(AmplitudeSweepRaster)->Apply(SweepSizes);
BENCHMARK(AmplitudeSweepOneThread)->Apply(SweepSizes);
BENCHMARK(AmplitudeSweepAsTheWindow)->Apply(SweepSizes);
BENCHMARK(PhasePlainLoop)->Apply(SweepSizes);
BENCHMARK(PhaseSweepRaster)->Apply(SweepSizes);
BENCHMARK(PhaseSweepOneThread)->Apply(SweepSizes);
BENCHMARK(PhaseSweepAsTheWindow)->Apply(SweepSizes);

} // namespace

BENCHMARK_MAIN();
