// Cost of an as-built fit: a ladder of N = 9 (and smaller) whose parts are off by up to 15 % and
// whose coils have a Q of 20 to 200, measured at 401 frequencies; the fit of every value and Q
// from the design values. Target for N = 9: under 0.5 s.

#include "diagnosis/as_built_fit.h"
#include "synthesis/high_pass_design.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <numbers>
#include <random>

namespace {

using namespace lchp;

constexpr double kCutoffHz = 1e6;

struct Case {
    LadderNetwork design;
    TwoPortData measured;
};

Case MakeCase(int order) {
    HighPassRequest request;
    request.approximation = Approximation::Chebyshev;
    request.rippleDb = 0.2;
    request.order = order;
    request.cutoffHz = kCutoffHz;
    if (order % 2 == 0) {
        request.approximation = Approximation::Butterworth;
    }
    Case made{DesignHighPass(request).design.value().network, {50, 50, {}}};
    LadderNetwork built = made.design;
    std::mt19937 random(static_cast<unsigned>(order));
    std::uniform_real_distribution<double> deviation(-0.15, 0.15);
    std::uniform_real_distribution<double> quality(20, 200);
    for (LadderElement& element : built.elements) {
        element.value *= 1 + deviation(random);
        if (element.kind == ElementKind::Inductor) {
            element.loss.seriesR =
                2 * std::numbers::pi * kCutoffHz * element.value / quality(random);
        }
    }
    for (int i = 0; i < 401; ++i) {
        const double f = kCutoffHz / 10 * std::pow(100.0, i / 400.0);
        made.measured.points.push_back({f, ScatteringAt(built, f)});
    }
    return made;
}

void BM_AsBuiltFit(benchmark::State& state) {
    const Case made = MakeCase(static_cast<int>(state.range(0)));
    int steps = 0;
    for (auto _ : state) {
        const FitReport report = FitAsBuilt(made.design, kCutoffHz, made.measured, {});
        if (report.outcome != FitOutcome::Converged) {
            state.SkipWithError("the fit did not converge");
            break;
        }
        steps = report.iterations;
        benchmark::DoNotOptimize(report.values.data());
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_AsBuiltFit)->Arg(3)->Arg(5)->Arg(7)->Arg(9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
