#pragma once

#include "filter/ladder_network.h"
#include "tolerance/tolerances.h"
#include "tolerance/yield_mask.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// The most trials a run takes: a million trials of 500 frequencies take about a minute here.
inline constexpr std::size_t kMaxTrials = 1000000;

// Everything a tolerance run is made of.
struct YieldRequest {
    LadderNetwork nominal;
    Tolerances tolerances;
    YieldMask mask;
    std::vector<double> frequencies; // Hz, where the mask is checked and the envelope kept
    std::uint64_t seed = 1;
    std::size_t trials = 1000; // 1 to kMaxTrials
};

// An Italian sentence for the first thing that keeps the request from running (the network, the
// tolerances, the mask, no frequencies or one not finite and above 0, trials 0 or above
// kMaxTrials); nullopt when it can run.
std::optional<std::string> YieldRequestProblem(const YieldRequest& request);

// The outcome of a run. Levels per frequency of the request, dB.
struct YieldResult {
    std::size_t trials = 0;
    std::size_t passed = 0; // trials that meet the mask at every frequency
    double yieldPercent = 0;
    std::vector<double> nominalS21Db, nominalS11Db;
    // The lowest and highest level any trial had at each frequency: the envelope.
    std::vector<double> minS21Db, maxS21Db;
    std::vector<double> minS11Db, maxS11Db;
};

// How a run is carried out; none of it changes the result.
struct YieldControl {
    unsigned threads = 0; // 0: one per processor
    // Called on the calling thread now and then, and once at the end, with the trials done.
    std::function<void(std::size_t done, std::size_t total)> progress;
    // Set from anywhere to stop the run soon: it then returns nothing, never a part of a result.
    const std::atomic<bool>* cancel = nullptr;
};

// Runs request.trials trials: trial i draws its network with DrawTrialNetwork(nominal,
// tolerances, seed, i), evaluates S21 and S11 at every frequency (TrialResponse) and passes when
// at every frequency S21 is at least each floor that covers it less kMaskSlackDb and at most each
// ceiling that covers it plus kMaskSlackDb (a NaN level fails). The result is
// the same to the bit for any thread count: each trial depends on (seed, i) alone, and the
// threads' counts add and their envelopes meet by min and max, which take no order. Memory does
// not grow with the trial count. nullopt when the request has a problem or the run was cancelled.
std::optional<YieldResult> RunYield(const YieldRequest& request, const YieldControl& control = {});

} // namespace lchp
