// A tolerance run as a command, for the Python transcription
// (tests/scripts/yield_transcription_test.py):
//   yield_probe uniform|normal SEED TRIALS
// runs a fifth-order 0.1 dB Chebyshev high-pass (1 MHz, 50 ohm, stop band 400 kHz at 30 dB,
// pass band to 0.25 dB under its peak; the normal case with lossy parts) with 5 % inductors and
// 3 % capacitors, and writes, one item a
// line and every double in C's %a form so that it reads back to its bits:
//   source RS / load RL / element KIND PLACEMENT VALUE Q LAW Q_HZ SERIES_R  (one per element)
//   tolerances L_PERCENT C_PERCENT DISTRIBUTION / limit LOW_HZ HIGH_HZ LEVEL_DB floor|ceiling
//   slack DB / frequencies F... / seed SEED / trials N / passed N (from RunYield, two threads)
//   drawn TRIAL VALUE...  (the first five trials' drawn values)
// Exit status 2 with a sentence on stderr for arguments it cannot use.

#include "synthesis/high_pass_design.h"
#include "tolerance/run_input.h"
#include "tolerance/yield_run.h"

#include <cstdio>
#include <string>

namespace {

using namespace lchp;

int Usage(const char* why) {
    std::fprintf(stderr, "yield_probe: %s\n", why);
    return 2;
}

void Line(const char* name, const std::vector<double>& values) {
    std::printf("%s", name);
    for (const double value : values) {
        std::printf(" %a", value);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        return Usage("usage: yield_probe uniform|normal SEED TRIALS");
    }
    const std::string distribution = argv[1];
    if (distribution != "uniform" && distribution != "normal") {
        return Usage("the distribution is uniform or normal");
    }
    const SeedReading seed = ReadSeed(argv[2]);
    const TrialsReading trials = ReadTrials(argv[3]);
    if (!seed.seed || !trials.trials) {
        return Usage("the seed and the trials are whole numbers");
    }
    HighPassRequest design;
    design.approximation = Approximation::Chebyshev;
    design.rippleDb = 0.1;
    design.cutoffHz = 1e6;
    design.stopBand = StopBandRequirement{4e5, 30};
    const DesignOutcome outcome = DesignHighPass(design);
    if (!outcome.design) {
        return Usage("the design failed");
    }
    const bool normal = distribution == "normal";
    YieldRequest request;
    request.nominal = outcome.design->network;
    if (normal) {
        for (LadderElement& element : request.nominal.elements) {
            element.loss = element.kind == ElementKind::Inductor
                               ? PartLoss{500, QLaw::ConstantQ, 0, 0.02}
                               : PartLoss{400, QLaw::ResistanceAtQFrequency, 1e6, 0.01};
        }
    }
    request.tolerances = {5, 3, normal ? Distribution::Normal : Distribution::Uniform};
    request.mask = MaskFor(design, *outcome.design, design.stopBand);
    // Parts within their tolerance should meet the mask often but not always: the pass band
    // asked for lets 0.25 dB go where 0.1 dB was designed.
    request.mask.limits[0].levelDb -= 0.15;
    request.frequencies = MaskFrequencies(request.mask, 120);
    request.seed = *seed.seed;
    request.trials = *trials.trials;
    YieldControl control;
    control.threads = 2;
    const auto result = RunYield(request, control);
    if (!result) {
        return Usage("the run failed");
    }

    Line("source", {request.nominal.sourceR});
    Line("load", {request.nominal.loadR});
    for (const LadderElement& element : request.nominal.elements) {
        std::printf("element %s %s", element.kind == ElementKind::Inductor ? "L" : "C",
                    element.placement == Placement::Shunt ? "shunt" : "series");
        const bool constantQ = element.loss.qLaw == QLaw::ConstantQ;
        std::printf(" %a %a %s %a %a\n", element.value, element.loss.q,
                    constantQ ? "constant" : "fixed", element.loss.qFrequencyHz,
                    element.loss.seriesR);
    }
    std::printf("tolerances %a %a %s\n", request.tolerances.inductorPercent,
                request.tolerances.capacitorPercent, distribution.c_str());
    for (const LevelLimit& limit : request.mask.limits) {
        std::printf("limit %a %a %a %s\n", limit.lowHz, limit.highHz, limit.levelDb,
                    limit.floor ? "floor" : "ceiling");
    }
    Line("slack", {kMaskSlackDb});
    Line("frequencies", request.frequencies);
    std::printf("seed %s\ntrials %zu\npassed %zu\n", argv[2], request.trials, result->passed);
    LadderNetwork drawn;
    for (std::uint64_t trial = 0; trial < 5 && trial < request.trials; ++trial) {
        DrawTrialNetwork(request.nominal, request.tolerances, request.seed, trial, drawn);
        std::vector<double> values;
        for (const LadderElement& element : drawn.elements) {
            values.push_back(element.value);
        }
        Line(("drawn " + std::to_string(trial)).c_str(), values);
    }
    return 0;
}
