// Cost of a design and of its curves, as the design window asks for them: a design at each change
// of a field (the target: N = 20 in under 50 µs), and one curve point per pixel column of a 4K
// plot at each redraw of the analysis (the target for the whole redraw: 16 ms).

#include "filter/ladder_network.h"
#include "synthesis/high_pass_design.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace lchp;

HighPassRequest ChebyshevRequest(int order) {
    HighPassRequest request;
    request.approximation = Approximation::Chebyshev;
    request.rippleDb = 0.1;
    request.order = order;
    request.cutoffHz = 1e6;
    request.form = LadderForm::Tee;
    request.loadR = order % 2 == 0 ? 50 * EvenOrderChebyshevLoad(0.1) : 50;
    return request;
}

// Fixed order: arg 0 Butterworth, 1 Chebyshev.
void DesignOfOrder(benchmark::State& run) {
    HighPassRequest request = ChebyshevRequest(static_cast<int>(run.range(0)));
    if (run.range(1) == 0) {
        request.approximation = Approximation::Butterworth;
        request.loadR = 75;
    }
    for (auto _ : run) {
        benchmark::DoNotOptimize(DesignHighPass(request));
    }
}
BENCHMARK(DesignOfOrder)
    ->Args({20, 0})
    ->Args({20, 1})
    ->Args({19, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMicrosecond);

// The least order for a stop band, found by the design itself (N = 20 here).
void DesignForStopBand(benchmark::State& run) {
    HighPassRequest request = ChebyshevRequest(0);
    request.loadR = 50;
    request.stopBand = StopBandRequirement{0.8e6, 120};
    for (auto _ : run) {
        benchmark::DoNotOptimize(DesignHighPass(request));
    }
}
BENCHMARK(DesignForStopBand)->Unit(benchmark::kMicrosecond);

// Every field of NetworkSampleAt (S21, phase, group delay, S11, VSWR, input impedance) at
// points log-spaced from fc / 100 to 100 fc; one item is one point.
void NetworkCurveOfPoints(benchmark::State& run) {
    const HighPassDesign design =
        *DesignHighPass(ChebyshevRequest(static_cast<int>(run.range(1)))).design;
    const std::int64_t points = run.range(0);
    std::vector<double> frequencies;
    for (std::int64_t i = 0; i < points; ++i) {
        frequencies.push_back(
            1e4 * std::pow(1e4, static_cast<double>(i) / static_cast<double>(points - 1)));
    }
    for (auto _ : run) {
        benchmark::DoNotOptimize(NetworkCurve(design.network, frequencies));
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations()) * points);
}
BENCHMARK(NetworkCurveOfPoints)->Args({3840, 20})->Args({3840, 5})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
