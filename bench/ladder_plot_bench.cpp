// A full redraw of the analysis plot of a designed ladder, N = 20, with the plot 3840 pixels wide:
// the curves computed anew at one point per pixel column (S21, S11, phase and group delay of the
// ladder and S21 of its standard twin) and the plot painted at once. The target is one frame,
// 16 ms. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise. The curves are
// computed in two threads; the painting is Qt's raster engine on one.

#include "analysis/frequency_axis.h"
#include "designer/design_analysis.h"
#include "window/ladder_analysis_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

namespace {

using namespace lchp;

LadderAnalysisDesign Order20() {
    HighPassRequest request;
    request.approximation = Approximation::Chebyshev;
    request.rippleDb = 0.1;
    request.order = 20;
    request.cutoffHz = 1e6;
    request.form = LadderForm::Pi;
    request.loadR = 50 / EvenOrderChebyshevLoad(0.1);
    request.stopBand.reset();
    const DesignOutcome outcome = DesignHighPass(request);
    return AnalysisOf(*outcome.design, request, StopBandRequirement{0.8e6, 100}, ESeries::E24);
}

void LadderPlotRedraw(benchmark::State& run) {
    LadderAnalysisView view;
    view.SetDesign(Order20());
    view.show();
    // The side panel and the axes take some width: widen until the plot is 3840 pixels.
    auto* plot = view.findChild<QCustomPlot*>(QStringLiteral("LadderPlot"));
    view.resize(3840 + 400, 1600);
    QApplication::processEvents();
    view.resize(view.width() + 3840 - plot->width(), 1600);
    QApplication::processEvents();
    if (plot->width() != 3840) {
        run.SkipWithError("the plot did not get 3840 pixels");
        return;
    }
    for (auto _ : run) {
        view.Redraw();
    }
    run.counters["points"] = static_cast<double>(view.Curves().f.size());
}
// CPU is the whole process's, both threads of the curves included; on an idle machine with two
// cores the frame takes about the CPU time less half the curves' (LadderCurvesForRedraw).
BENCHMARK(LadderPlotRedraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The curves alone, at the same 3841 frequencies: what the redraw spends outside painting.
void LadderCurvesForRedraw(benchmark::State& run) {
    const LadderAnalysisDesign design = Order20();
    const std::vector<double> f = FrequencyGrid(1e5, 1e7, 3841, true);
    for (auto _ : run) {
        benchmark::DoNotOptimize(ComputeLadderCurves(design, f));
    }
}
BENCHMARK(LadderCurvesForRedraw)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
