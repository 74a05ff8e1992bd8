// Cost of a tolerance run as the design window starts it: 10 000 trials of a ninth-order
// Chebyshev at 500 frequencies (the target: under 1 s on two cores), on one thread and on two.
// With an argument, "yield_bench --memory TRIALS" runs one such run of TRIALS trials and exits, so
// that its peak resident memory can be measured from outside (/usr/bin/time -v): it must not
// grow with the trial count.

#include "synthesis/high_pass_design.h"
#include "tolerance/yield_run.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace lchp;

YieldRequest NinthOrderRun(std::size_t trials) {
    HighPassRequest design;
    design.approximation = Approximation::Chebyshev;
    design.rippleDb = 0.1;
    design.order = 9;
    design.cutoffHz = 1e6;
    design.stopBand = std::nullopt;
    const HighPassDesign designed = *DesignHighPass(design).design;
    YieldRequest request;
    request.nominal = designed.network;
    for (LadderElement& element : request.nominal.elements) {
        element.loss = element.kind == ElementKind::Inductor
                           ? PartLoss{120, QLaw::ConstantQ, 0, 0.05}
                           : PartLoss{kIdealQ, QLaw::ConstantQ, 0, 0.02};
    }
    request.tolerances = {5, 2, Distribution::Normal};
    request.mask = MaskFor(design, designed, StopBandRequirement{5e5, 60});
    request.mask.limits[0].levelDb -= 1.0;
    request.frequencies = MaskFrequencies(request.mask, 500);
    request.seed = 1;
    request.trials = trials;
    return request;
}

void YieldRun(benchmark::State& run) {
    const YieldRequest request = NinthOrderRun(10000);
    YieldControl control;
    control.threads = static_cast<unsigned>(run.range(0));
    double yield = 0;
    for (auto _ : run) {
        const auto result = RunYield(request, control);
        yield = result ? result->yieldPercent : -1;
        benchmark::DoNotOptimize(yield);
    }
    run.counters["yield_percent"] = yield;
}
BENCHMARK(YieldRun)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0) {
        const auto result = RunYield(NinthOrderRun(std::stoul(argv[2])));
        std::printf("%zu trials, yield %.2f %%\n", result ? result->trials : 0,
                    result ? result->yieldPercent : -1.0);
        return result ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
