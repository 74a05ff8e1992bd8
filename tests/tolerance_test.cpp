#include "filter/network_figures.h"
#include "synthesis/high_pass_design.h"
#include "tolerance/influence.h"
#include "tolerance/run_input.h"
#include "tolerance/trial_response.h"
#include "tolerance/trial_stream.h"
#include "tolerance/yield_run.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

namespace lchp {
namespace {

constexpr auto kL = ElementKind::Inductor;
constexpr auto kC = ElementKind::Capacitor;

struct Designed {
    HighPassRequest request;
    HighPassDesign design;
};

Designed Design(Approximation approximation, double rippleDb, int order,
                std::optional<StopBandRequirement> stopBand = std::nullopt) {
    HighPassRequest request;
    request.approximation = approximation;
    request.rippleDb = rippleDb;
    request.order = order;
    request.stopBand = stopBand;
    request.cutoffHz = 1e6;
    const DesignOutcome outcome = DesignHighPass(request);
    EXPECT_TRUE(outcome.design) << (outcome.problem ? outcome.problem->message : "");
    return {request, outcome.design.value_or(HighPassDesign{})};
}

// A fifth-order 0.1 dB Chebyshev with a stop band at 400 kHz, 30 dB down: 5 % inductors and
// capacitors fail it now and then.
YieldRequest ChebyshevRun(std::size_t trials, std::uint64_t seed) {
    const Designed designed =
        Design(Approximation::Chebyshev, 0.1, 5, StopBandRequirement{4e5, 30});
    YieldRequest request;
    request.nominal = designed.design.network;
    request.tolerances = {5, 5, Distribution::Uniform};
    request.mask = MaskFor(designed.request, designed.design, designed.request.stopBand);
    request.frequencies = MaskFrequencies(request.mask, 200);
    request.seed = seed;
    request.trials = trials;
    return request;
}

YieldControl Threads(unsigned threads) {
    YieldControl control;
    control.threads = threads;
    return control;
}

bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void ExpectSameBits(const YieldResult& a, const YieldResult& b) {
    EXPECT_EQ(a.passed, b.passed);
    EXPECT_EQ(a.trials, b.trials);
    EXPECT_TRUE(SameBits(a.nominalS21Db, b.nominalS21Db));
    EXPECT_TRUE(SameBits(a.minS21Db, b.minS21Db));
    EXPECT_TRUE(SameBits(a.maxS21Db, b.maxS21Db));
    EXPECT_TRUE(SameBits(a.minS11Db, b.minS11Db));
    EXPECT_TRUE(SameBits(a.maxS11Db, b.maxS11Db));
}

// SplitMix64's published outputs for the state 1234567.
TEST(TrialStreamTest, GeneratorGivesItsPublishedOutputs) {
    TrialStream stream = TrialStream::FromState(1234567);
    for (const std::uint64_t expected :
         {6457827717110365317ULL, 3203168211198807973ULL, 9817491932198370423ULL,
          4593380528125082431ULL, 16408922859458223821ULL}) {
        EXPECT_EQ(stream.NextBits(), expected);
    }
}

// Streams of neighbouring trials and seeds are unrelated, and the draws have the moments of
// their distributions: mean and variance within five standard errors over 200 000 draws.
TEST(TrialStreamTest, DrawsHaveTheirDistributions) {
    constexpr int kDraws = 200000;
    double uniformSum = 0, uniformSquares = 0, normalSum = 0, normalSquares = 0, lag = 0;
    double previous = 0;
    for (int i = 0; i < kDraws; ++i) {
        // One draw from each of many streams: what a run does across trials.
        TrialStream stream(42, static_cast<std::uint64_t>(i));
        const double u = stream.NextUniform();
        ASSERT_GE(u, 0);
        ASSERT_LT(u, 1);
        const double z = stream.NextNormal();
        uniformSum += u;
        uniformSquares += u * u;
        normalSum += z;
        normalSquares += z * z;
        lag += (u - 0.5) * (previous - 0.5);
        previous = u;
    }
    const double n = kDraws;
    const double uniformMean = uniformSum / n;
    EXPECT_NEAR(uniformMean, 0.5, 5 * std::sqrt(1.0 / 12 / n));
    EXPECT_NEAR(uniformSquares / n - uniformMean * uniformMean, 1.0 / 12,
                5 * 0.0745 / std::sqrt(n));
    EXPECT_NEAR(normalSum / n, 0, 5 / std::sqrt(n));
    EXPECT_NEAR(normalSquares / n, 1, 5 * std::sqrt(2.0 / n));
    EXPECT_NEAR(lag / n, 0, 5 / 12.0 / std::sqrt(n)); // neighbouring trials uncorrelated
    EXPECT_NE(TrialStream(1, 0).NextBits(), TrialStream(0, 1).NextBits());
}

// Parts stay within their tolerance; a normal spread has a deviation of a third of it, less the
// little its cut at three deviations takes (a factor 0.98658); a part of zero tolerance keeps its
// bits and the other parts do not notice it.
TEST(TolerancesTest, DrawnValuesStayWithinTolerance) {
    const LadderNetwork nominal{
        50, 50, {{kL, Placement::Shunt, 1e-6}, {kC, Placement::Series, 1e-9}}};
    for (const Distribution distribution : {Distribution::Uniform, Distribution::Normal}) {
        SCOPED_TRACE(distribution == Distribution::Uniform ? "uniform" : "normal");
        const Tolerances tolerances{10, 0, distribution};
        LadderNetwork drawn;
        double squares = 0;
        constexpr int kTrials = 50000;
        for (int trial = 0; trial < kTrials; ++trial) {
            DrawTrialNetwork(nominal, tolerances, 7, static_cast<std::uint64_t>(trial), drawn);
            const double deviation = drawn.elements[0].value / 1e-6 - 1;
            ASSERT_LE(std::abs(deviation), 0.1 * (1 + 1e-12));
            ASSERT_EQ(drawn.elements[1].value, 1e-9);
            squares += deviation * deviation;
        }
        const double sigma = std::sqrt(squares / kTrials);
        const double expected =
            distribution == Distribution::Uniform ? 0.1 / std::sqrt(3.0) : 0.1 / 3 * 0.98658;
        EXPECT_NEAR(sigma, expected, 0.02 * expected);
    }
    // The inductor draws the same whatever the capacitors' tolerance.
    LadderNetwork a;
    LadderNetwork b;
    DrawTrialNetwork(nominal, {5, 0, Distribution::Normal}, 3, 11, a);
    DrawTrialNetwork(nominal, {5, 20, Distribution::Normal}, 3, 11, b);
    EXPECT_EQ(a.elements[0].value, b.elements[0].value);
    EXPECT_NE(a.elements[1].value, b.elements[1].value);
}

// The division-free walk against the model, with and without losses, from deep in the stop band
// (where the walk must rescale) to far above the cut-off.
TEST(TrialResponseTest, AgreesWithTheModel) {
    const Designed deep = Design(Approximation::Butterworth, 0, 20);
    LadderNetwork lossy = Design(Approximation::Chebyshev, 0.5, 9).design.network;
    for (std::size_t i = 0; i < lossy.elements.size(); ++i) {
        lossy.elements[i].loss = i % 3 == 0   ? PartLoss{40, QLaw::ConstantQ, 0, 0.2}
                                 : i % 3 == 1 ? PartLoss{300, QLaw::ResistanceAtQFrequency, 1e6, 0}
                                              : PartLoss{kIdealQ, QLaw::ConstantQ, 0, 0.05};
    }
    const LadderNetwork shunts{
        50,
        75,
        {{kC, Placement::Shunt, 1e-9}, {kL, Placement::Series, 1e-6, {20, QLaw::ConstantQ, 0, 0}}}};
    std::vector<double> frequencies;
    for (double f = 1e-3; f < 1e10; f *= 1.7) {
        frequencies.push_back(f);
    }
    for (const auto& [name, network] :
         {std::pair{"Butterworth N=20", deep.design.network},
          std::pair{"lossy Chebyshev N=9", lossy},
          std::pair{"low-pass with a lossy series inductor", shunts}}) {
        SCOPED_TRACE(name);
        TrialResponse response(frequencies);
        std::vector<double> s21(frequencies.size());
        std::vector<double> s11(frequencies.size());
        response.Evaluate(network, s21, s11);
        for (std::size_t i = 0; i < frequencies.size(); ++i) {
            SCOPED_TRACE(frequencies[i]);
            const NetworkSample sample = NetworkSampleAt(network, frequencies[i]);
            ASSERT_TRUE(std::isfinite(s21[i]));
            EXPECT_NEAR(s21[i], sample.s21Db, 1e-12 * std::max(1.0, std::abs(sample.s21Db)));
            // |S11| of a close match is a difference of near-equal numbers, and deep in the stop
            // band a ratio of two levels hundreds of dB high: exact to about 1e-13 absolute.
            if (sample.s11Db > TrialResponse::kS11FloorDb) {
                EXPECT_NEAR(std::pow(10.0, s11[i] / 20), std::pow(10.0, sample.s11Db / 20), 1e-13);
            }
        }
    }
}

TEST(YieldRunTest, SameSeedSameBitsForAnyThreadCount) {
    const YieldRequest request = ChebyshevRun(1000, 20240521);
    const auto one = RunYield(request, Threads(1));
    ASSERT_TRUE(one);
    EXPECT_GT(one->passed, 0U);
    EXPECT_LT(one->passed, one->trials); // the case decides something
    for (const unsigned threads : {2U, 3U, 8U}) {
        SCOPED_TRACE(threads);
        const auto many = RunYield(request, Threads(threads));
        ASSERT_TRUE(many);
        ExpectSameBits(*one, *many);
    }
    const auto again = RunYield(request, Threads(2));
    ASSERT_TRUE(again);
    ExpectSameBits(*one, *again);
    const auto other = RunYield(ChebyshevRun(1000, 20240522), Threads(2));
    ASSERT_TRUE(other);
    EXPECT_FALSE(SameBits(one->minS21Db, other->minS21Db));
    EXPECT_NEAR(one->yieldPercent, 100.0 * double(one->passed) / 1000, 1e-12);
}

// The envelope holds every trial's curve: each trial's levels lie within it, and the nominal too.
TEST(YieldRunTest, EnvelopeHoldsEveryTrial) {
    const YieldRequest request = ChebyshevRun(64, 5);
    const auto result = RunYield(request, Threads(2));
    ASSERT_TRUE(result);
    TrialResponse response(request.frequencies);
    std::vector<double> s21(request.frequencies.size());
    std::vector<double> s11(request.frequencies.size());
    LadderNetwork drawn;
    std::size_t passed = 0;
    for (std::uint64_t trial = 0; trial < request.trials; ++trial) {
        DrawTrialNetwork(request.nominal, request.tolerances, request.seed, trial, drawn);
        response.Evaluate(drawn, s21, s11);
        bool meets = true;
        for (std::size_t i = 0; i < s21.size(); ++i) {
            ASSERT_GE(s21[i], result->minS21Db[i]);
            ASSERT_LE(s21[i], result->maxS21Db[i]);
            ASSERT_GE(s11[i], result->minS11Db[i]);
            ASSERT_LE(s11[i], result->maxS11Db[i]);
            const double f = request.frequencies[i];
            for (const LevelLimit& limit : request.mask.limits) {
                if (f >= limit.lowHz && f <= limit.highHz) {
                    meets = meets && (limit.floor ? s21[i] >= limit.levelDb - kMaskSlackDb
                                                  : s21[i] <= limit.levelDb + kMaskSlackDb);
                }
            }
        }
        passed += meets ? 1 : 0;
    }
    EXPECT_EQ(result->passed, passed);
    for (std::size_t i = 0; i < s21.size(); ++i) {
        EXPECT_LE(result->minS21Db[i], result->nominalS21Db[i]);
        EXPECT_GE(result->maxS21Db[i], result->nominalS21Db[i]);
    }
}

// With no tolerance every trial is the nominal: the envelope collapses onto its curve, to the bit,
// and the yield is all or nothing.
TEST(YieldRunTest, ZeroToleranceCollapsesOntoTheNominal) {
    struct Row {
        const char* name;
        double floorShiftDb; // moved from the design's own mask
        double yieldPercent;
    };
    const Row rows[] = {
        {"the design's own mask", 0, 100},
        {"a pass band asked 0.05 dB better than designed", 0.05, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const Distribution distribution : {Distribution::Uniform, Distribution::Normal}) {
            YieldRequest request = ChebyshevRun(300, 9);
            request.tolerances = {0, 0, distribution};
            request.mask.limits[0].levelDb += row.floorShiftDb;
            const auto result = RunYield(request, Threads(2));
            ASSERT_TRUE(result);
            EXPECT_EQ(result->yieldPercent, row.yieldPercent);
            EXPECT_TRUE(SameBits(result->minS21Db, result->nominalS21Db));
            EXPECT_TRUE(SameBits(result->maxS21Db, result->nominalS21Db));
            EXPECT_TRUE(SameBits(result->minS11Db, result->nominalS11Db));
            EXPECT_TRUE(SameBits(result->maxS11Db, result->nominalS11Db));
        }
    }
}

// Progress comes on the calling thread and ends at the total; a cancel leaves no result.
TEST(YieldRunTest, ProgressAndCancel) {
    const YieldRequest request = ChebyshevRun(20000, 3);
    std::vector<std::size_t> reports;
    const auto caller = std::this_thread::get_id();
    YieldControl reporting = Threads(2);
    reporting.progress = [&](std::size_t done, std::size_t total) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        EXPECT_EQ(total, request.trials);
        reports.push_back(done);
    };
    const auto finished = RunYield(request, reporting);
    ASSERT_TRUE(finished);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), request.trials);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));

    // Cancelled at the first report of a long run: nothing comes back, well before the end.
    std::atomic<bool> cancel{false};
    std::size_t doneAtCancel = 0;
    YieldControl control = Threads(2);
    control.cancel = &cancel;
    control.progress = [&](std::size_t done, std::size_t) {
        if (!cancel) {
            doneAtCancel = done;
        }
        cancel = true;
    };
    const YieldRequest longRun = ChebyshevRun(kMaxTrials, 3);
    EXPECT_FALSE(RunYield(longRun, control));
    EXPECT_TRUE(cancel);
    EXPECT_LT(doneAtCancel, longRun.trials);
    // Cancelled before it starts.
    control.progress = nullptr;
    EXPECT_FALSE(RunYield(ChebyshevRun(100, 3), control));
}

TEST(YieldRunTest, RequestsThatCannotRunAreNamed) {
    struct Row {
        const char* name;
        void (*change)(YieldRequest&);
        const char* inMessage;
    };
    const Row rows[] = {
        {"negative inductor tolerance", [](YieldRequest& r) { r.tolerances.inductorPercent = -1; },
         "tolleranza degli induttori"},
        {"capacitor tolerance of 100 %",
         [](YieldRequest& r) { r.tolerances.capacitorPercent = 100; },
         "tolleranza dei condensatori"},
        {"NaN tolerance", [](YieldRequest& r) { r.tolerances.inductorPercent = std::nan(""); },
         "tolleranza degli induttori"},
        {"no trials", [](YieldRequest& r) { r.trials = 0; }, "da 1 a 1000000"},
        {"too many trials", [](YieldRequest& r) { r.trials = kMaxTrials + 1; }, "da 1 a 1000000"},
        {"no frequencies", [](YieldRequest& r) { r.frequencies.clear(); }, "frequenze della prova"},
        {"a negative frequency", [](YieldRequest& r) { r.frequencies[3] = -1; },
         "frequenze della prova"},
        {"a Q of zero", [](YieldRequest& r) { r.nominal.elements[1].loss.q = 0; }, "Il Q di C2"},
        {"a band that ends where it starts",
         [](YieldRequest& r) { r.mask.limits[1].highHz = r.mask.limits[1].lowHz; },
         "limite della maschera"},
        {"no pass band", [](YieldRequest& r) { r.mask.limits.erase(r.mask.limits.begin()); },
         "banda passante"},
        {"a NaN floor", [](YieldRequest& r) { r.mask.limits[0].levelDb = std::nan(""); },
         "limite della maschera"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        YieldRequest request = ChebyshevRun(10, 1);
        row.change(request);
        const auto problem = YieldRequestProblem(request);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(row.inMessage), std::string::npos) << *problem;
        bool progressed = false;
        YieldControl control = Threads(1);
        control.progress = [&](std::size_t, std::size_t) { progressed = true; };
        EXPECT_FALSE(RunYield(request, control));
        EXPECT_FALSE(progressed); // nothing ran
    }
    EXPECT_FALSE(YieldRequestProblem(ChebyshevRun(kMaxTrials, 1)));
}

TEST(RunInputTest, SeedAndTrialsAreReadStrictly) {
    struct Row {
        const char* text;
        std::optional<std::uint64_t> seed;
        std::optional<std::size_t> trials;
    };
    const Row rows[] = {
        {"0", 0, std::nullopt},
        {" 42 ", 42, 42},
        {"1000000", 1000000, 1000000},
        {"1000001", 1000001, std::nullopt},
        {"18446744073709551615", 18446744073709551615ULL, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"99999999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {"12,5", std::nullopt, std::nullopt},
        {"1 000", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const SeedReading seed = ReadSeed(row.text);
        EXPECT_EQ(seed.seed, row.seed);
        EXPECT_EQ(seed.message.empty(), row.seed.has_value()) << seed.message;
        const TrialsReading trials = ReadTrials(row.text);
        EXPECT_EQ(trials.trials, row.trials);
        EXPECT_EQ(trials.message.empty(), row.trials.has_value()) << trials.message;
    }
}

TEST(YieldMaskTest, MaskOfTheRequirements) {
    const double inf = std::numeric_limits<double>::infinity();
    const StopBandRequirement stop{4e5, 35};
    const Designed chebyshev = Design(Approximation::Chebyshev, 0.2, 5, stop);
    const double top = chebyshev.design.passBandMaxDb;
    const YieldMask mask = MaskFor(chebyshev.request, chebyshev.design, stop);
    ASSERT_EQ(mask.limits.size(), 2U);
    EXPECT_EQ(mask.limits[0].lowHz, chebyshev.design.rippleEdgeHz);
    EXPECT_EQ(mask.limits[0].highHz, inf);
    EXPECT_EQ(mask.limits[0].levelDb, top - 0.2);
    EXPECT_TRUE(mask.limits[0].floor);
    EXPECT_EQ(mask.limits[1].lowHz, 0);
    EXPECT_EQ(mask.limits[1].highHz, 4e5);
    EXPECT_EQ(mask.limits[1].levelDb, top - 35);
    EXPECT_FALSE(mask.limits[1].floor);
    const std::vector<double> grid = MaskFrequencies(mask, 500);
    ASSERT_EQ(grid.size(), 500U);
    EXPECT_TRUE(std::is_sorted(grid.begin(), grid.end()));
    EXPECT_NE(std::find(grid.begin(), grid.end(), chebyshev.design.rippleEdgeHz), grid.end());
    EXPECT_NE(std::find(grid.begin(), grid.end(), 4e5), grid.end());
    EXPECT_EQ(grid.front(), chebyshev.design.rippleEdgeHz / 10);
    EXPECT_EQ(grid.back(), chebyshev.design.rippleEdgeHz * 10);

    // Cut at -3 dB, a Chebyshev keeps its ripple from its ripple edge up as well; no stop band
    // asked, none in the mask.
    Designed minus3 = Design(Approximation::Chebyshev, 0.5, 5);
    minus3.request.cutoffMeaning = CutoffMeaning::Minus3dB;
    minus3.design = *DesignHighPass(minus3.request).design;
    const YieldMask both = MaskFor(minus3.request, minus3.design, std::nullopt);
    ASSERT_EQ(both.limits.size(), 2U);
    EXPECT_EQ(both.limits[0].lowHz, minus3.design.minus3dBHz);
    EXPECT_EQ(both.limits[0].levelDb, minus3.design.passBandMaxDb - kHalfPowerDb);
    EXPECT_EQ(both.limits[1].lowHz, minus3.design.rippleEdgeHz);
    EXPECT_EQ(both.limits[1].levelDb, minus3.design.passBandMaxDb - 0.5);
    const std::vector<double> edges = MaskFrequencies(both, 9);
    EXPECT_NE(std::find(edges.begin(), edges.end(), minus3.design.minus3dBHz), edges.end());
    EXPECT_NE(std::find(edges.begin(), edges.end(), minus3.design.rippleEdgeHz), edges.end());

    const Designed butterworth = Design(Approximation::Butterworth, 0, 4);
    const YieldMask flat = MaskFor(butterworth.request, butterworth.design, std::nullopt);
    ASSERT_EQ(flat.limits.size(), 1U);
    EXPECT_EQ(flat.limits[0].lowHz, butterworth.design.minus3dBHz);
    EXPECT_EQ(flat.limits[0].levelDb, -kHalfPowerDb);
    EXPECT_TRUE(MaskFrequencies(flat, 7).empty());
}

// The sensitivities from derivatives against central differences of the figures themselves,
// with a relative step of 1e-5: the -3 dB frequency read at the nominal's level, the worst return
// loss refined afresh for each changed ladder.
TEST(InfluenceTest, DerivativesAgreeWithFiniteDifferences) {
    LadderNetwork chebyshev = Design(Approximation::Chebyshev, 0.1, 5).design.network;
    // Standard-looking values so that one ripple peak is the worst on its own.
    for (LadderElement& element : chebyshev.elements) {
        element.value *= element.kind == kL ? 1.03 : 0.98;
    }
    LadderNetwork lossy = Design(Approximation::Butterworth, 0, 6).design.network;
    for (LadderElement& element : lossy.elements) {
        element.loss = element.kind == kL ? PartLoss{30, QLaw::ConstantQ, 0, 0.1}
                                          : PartLoss{200, QLaw::ResistanceAtQFrequency, 1e6, 0};
    }
    for (const auto& [name, designed] :
         {std::pair{"Butterworth N=5", Design(Approximation::Butterworth, 0, 5).design.network},
          std::pair{"detuned Chebyshev N=5", chebyshev},
          std::pair{"lossy Butterworth N=6", lossy}}) {
        SCOPED_TRACE(name);
        // Named, for the lambdas below: clang 14 cannot capture a structured binding.
        const LadderNetwork& network = designed;
        const PassBand band = PassBandFrom(1e6);
        const auto figures = ComputeNetworkFigures(network, band);
        ASSERT_TRUE(figures && figures->minus3dBHz);
        const double level = figures->passBandMaxDb - kHalfPowerDb;
        const auto ranking = RankByInfluence(network, band, {5, 2, Distribution::Uniform});
        ASSERT_TRUE(ranking);
        ASSERT_EQ(ranking->size(), network.elements.size());
        constexpr double h = 1e-5;
        for (const PartInfluence& influence : *ranking) {
            SCOPED_TRACE(Designator(network, influence.element));
            const auto changed = [&](double factor) {
                LadderNetwork copy = network;
                copy.elements[influence.element].value *= factor;
                return copy;
            };
            const auto f3 = [&](double factor) {
                return *FrequencyAtLevel(changed(factor), level, band.topHz, band.edgeHz / 1000);
            };
            const auto returnLoss = [&](double factor) {
                return ComputeNetworkFigures(changed(factor), band)->worstReturnLossDb;
            };
            const double cutoff = std::log(f3(1 + h) / f3(1 - h)) / std::log((1 + h) / (1 - h));
            EXPECT_NEAR(influence.cutoffPercentPerPercent, cutoff, 1e-5 * std::abs(cutoff) + 1e-8);
            const double match =
                (returnLoss(1 + h) - returnLoss(1 - h)) / std::log((1 + h) / (1 - h)) / 100;
            EXPECT_NEAR(influence.returnLossDbPerPercent, match, 1e-4 * std::abs(match) + 1e-7);
            // and the response's own derivative at the cut-off
            const double s21 = (NetworkSampleAt(changed(1 + h), *figures->minus3dBHz).s21Db -
                                NetworkSampleAt(changed(1 - h), *figures->minus3dBHz).s21Db) /
                               std::log((1 + h) / (1 - h));
            EXPECT_NEAR(LevelDerivativesAt(network, *figures->minus3dBHz, influence.element).s21Db,
                        s21, 1e-6 * std::abs(s21) + 1e-9);
        }
        for (std::size_t i = 1; i < ranking->size(); ++i) {
            EXPECT_GE((*ranking)[i - 1].cutoffSpreadPercent, (*ranking)[i].cutoffSpreadPercent);
        }
    }
}

// A first-order high-pass (one series C between R and R, f_-3dB near 1 / (4 pi R C)) moves its
// cut-off as 1 / C: -1 % per %, whatever the tolerance.
TEST(InfluenceTest, FirstOrderCutoffGoesAsOneOverC) {
    const LadderNetwork network{
        50, 50, {{kC, Placement::Series, 1 / (4 * std::numbers::pi * 50 * 1e6)}}};
    const auto ranking = RankByInfluence(network, PassBandFrom(1e6), {5, 0, Distribution::Normal});
    ASSERT_TRUE(ranking);
    ASSERT_EQ(ranking->size(), 1U);
    EXPECT_NEAR((*ranking)[0].cutoffPercentPerPercent, -1, 1e-3); // the band top bends it a little
    EXPECT_EQ((*ranking)[0].cutoffSpreadPercent, 0);
    EXPECT_FALSE(RankByInfluence(network, PassBandFrom(1e6), {5, 100, Distribution::Normal}));
}

} // namespace
} // namespace lchp
