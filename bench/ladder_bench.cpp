// Cost of the real ladder's curves and key figures, as the analysis window asks for them: a curve
// of one point per pixel column, recomputed at each zoom, and the key figures once per design.
// One item is one frequency point of a curve.

#include "filter/design.h"
#include "filter/key_figures.h"
#include "filter/ladder.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace lchp;

Ladder ButterworthLadder(int cells) {
    const Design design = DesignValues(1e6, TypeResistance(50, "Butterworth"));
    return {50, design.L, design.C, cells};
}

// Fo / 10 to 10 Fo on a log scale.
std::vector<double> LogFrequencies(std::int64_t points) {
    std::vector<double> frequencies;
    for (std::int64_t i = 0; i < points; ++i) {
        frequencies.push_back(
            1e5 * std::pow(100.0, static_cast<double>(i) / static_cast<double>(points - 1)));
    }
    return frequencies;
}

void LadderCurveOfPoints(benchmark::State& run) {
    const Ladder ladder = ButterworthLadder(static_cast<int>(run.range(1)));
    const std::vector<double> frequencies = LogFrequencies(run.range(0));
    for (auto _ : run) {
        benchmark::DoNotOptimize(LadderCurve(ladder, frequencies));
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations()) * run.range(0));
}
BENCHMARK(LadderCurveOfPoints)->Args({2000, 1})->Args({2000, 2});

void KeyFiguresOfDesign(benchmark::State& run) {
    const Ladder ladder = ButterworthLadder(static_cast<int>(run.range(0)));
    for (auto _ : run) {
        benchmark::DoNotOptimize(ComputeKeyFigures(ladder, 1e6));
    }
}
BENCHMARK(KeyFiguresOfDesign)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
