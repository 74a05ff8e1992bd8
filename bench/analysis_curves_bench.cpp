// Cost of one redraw of the analysis plot: every curve (real, classic, standard values) at one
// point per pixel column, as each wheel step, drag or resize asks for it. One item is one
// frequency of the curve set.

#include "analysis/analysis_curves.h"
#include "analysis/frequency_axis.h"
#include "filter/design.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <vector>

namespace {

using namespace lchp;

AnalysisDesign ChebyschevDesign(int cells) {
    const Design values = DesignValues(1e6, TypeResistance(50, "Chebyschev"));
    return {true, cells, 1e6, 50, values.L, values.C};
}

void CurveSetOfPoints(benchmark::State& run) {
    const AnalysisDesign design = ChebyschevDesign(static_cast<int>(run.range(1)));
    const auto points = static_cast<int>(run.range(0));
    for (auto _ : run) {
        benchmark::DoNotOptimize(ComputeCurves(design, ESeries::E12, LevelConvention::S21,
                                               FrequencyGrid(1e5, 1e7, points, true)));
    }
    run.SetItemsProcessed(static_cast<std::int64_t>(run.iterations()) * run.range(0));
}
// A plot 1000 and 4000 device pixels wide, one and two cells.
BENCHMARK(CurveSetOfPoints)->ArgsProduct({{1000, 4000}, {1, 2}})->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
