#include "tolerance/yield_run.h"

#include "tolerance/trial_response.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace lchp {

namespace {

constexpr std::size_t kBlock = 32; // trials a thread takes at a time
constexpr auto kProgressPeriod = std::chrono::milliseconds(50);
constexpr double kInf = std::numeric_limits<double>::infinity();

// At each frequency the highest floor and the lowest ceiling of the limits that cover it, with
// the slack: -infinity and infinity where none does.
struct MaskChecks {
    std::vector<double> floorDb;
    std::vector<double> ceilingDb;
};

MaskChecks ChecksOf(const YieldMask& mask, const std::vector<double>& frequencies) {
    MaskChecks checks{std::vector<double>(frequencies.size(), -kInf),
                      std::vector<double>(frequencies.size(), kInf)};
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        for (const LevelLimit& limit : mask.limits) {
            if (frequencies[i] < limit.lowHz || frequencies[i] > limit.highHz) {
                continue;
            }
            if (limit.floor) {
                checks.floorDb[i] = std::max(checks.floorDb[i], limit.levelDb - kMaskSlackDb);
            } else {
                checks.ceilingDb[i] = std::min(checks.ceilingDb[i], limit.levelDb + kMaskSlackDb);
            }
        }
    }
    return checks;
}

bool Meets(const std::vector<double>& s21Db, const MaskChecks& checks) {
    for (std::size_t i = 0; i < s21Db.size(); ++i) {
        // Written so that a NaN level fails.
        if (!(s21Db[i] >= checks.floorDb[i] && s21Db[i] <= checks.ceilingDb[i])) {
            return false;
        }
    }
    return true;
}

// The lowest and highest levels seen at each frequency; a NaN level is never taken, so the
// order the trials come in plays no part.
struct Envelope {
    std::vector<double> minS21, maxS21, minS11, maxS11;

    explicit Envelope(std::size_t n)
        : minS21(n, kInf), maxS21(n, -kInf), minS11(n, kInf), maxS11(n, -kInf) {}

    void Add(const std::vector<double>& s21Db, const std::vector<double>& s11Db) {
        for (std::size_t i = 0; i < s21Db.size(); ++i) {
            minS21[i] = s21Db[i] < minS21[i] ? s21Db[i] : minS21[i];
            maxS21[i] = s21Db[i] > maxS21[i] ? s21Db[i] : maxS21[i];
            minS11[i] = s11Db[i] < minS11[i] ? s11Db[i] : minS11[i];
            maxS11[i] = s11Db[i] > maxS11[i] ? s11Db[i] : maxS11[i];
        }
    }

    void Merge(const Envelope& other) {
        for (std::size_t i = 0; i < minS21.size(); ++i) {
            minS21[i] = std::min(minS21[i], other.minS21[i]);
            maxS21[i] = std::max(maxS21[i], other.maxS21[i]);
            minS11[i] = std::min(minS11[i], other.minS11[i]);
            maxS11[i] = std::max(maxS11[i], other.maxS11[i]);
        }
    }
};

// What the threads share: the next trial to hand out, the trials done, the threads still at work.
struct Shared {
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;
    unsigned working = 0;
    bool failed = false;
};

// One thread's part of the run: blocks of trials until there are none left or the run is
// cancelled.
struct Worker {
    Envelope envelope;
    std::size_t passed = 0;

    Worker(std::size_t n) : envelope(n) {}

    void Run(const YieldRequest& request, const MaskChecks& checks, Shared& shared,
             const std::atomic<bool>* cancel) {
        TrialResponse response(request.frequencies);
        LadderNetwork drawn = request.nominal;
        std::vector<double> s21(request.frequencies.size());
        std::vector<double> s11(request.frequencies.size());
        for (;;) {
            if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) {
                return;
            }
            const std::size_t begin = shared.next.fetch_add(kBlock);
            if (begin >= request.trials) {
                return;
            }
            const std::size_t end = std::min(begin + kBlock, request.trials);
            for (std::size_t trial = begin; trial < end; ++trial) {
                DrawTrialNetwork(request.nominal, request.tolerances, request.seed, trial, drawn);
                response.Evaluate(drawn, s21, s11);
                passed += Meets(s21, checks) ? 1 : 0;
                envelope.Add(s21, s11);
            }
            shared.done.fetch_add(end - begin);
        }
    }
};

// An envelope bound no trial reached (every level NaN) becomes NaN.
std::vector<double> NaNWhereInfinite(std::vector<double> values) {
    for (double& value : values) {
        value = std::isinf(value) ? std::numeric_limits<double>::quiet_NaN() : value;
    }
    return values;
}

bool AllPositiveFinite(const std::vector<double>& frequencies) {
    return std::all_of(frequencies.begin(), frequencies.end(),
                       [](double f) { return std::isfinite(f) && f > 0; });
}

} // namespace

std::optional<std::string> YieldRequestProblem(const YieldRequest& request) {
    if (auto problem = NetworkProblem(request.nominal)) {
        return problem;
    }
    if (auto problem = TolerancesProblem(request.tolerances)) {
        return problem;
    }
    if (auto problem = MaskProblem(request.mask)) {
        return problem;
    }
    if (request.frequencies.empty() || !AllPositiveFinite(request.frequencies)) {
        return "Le frequenze della prova devono essere almeno una, ciascuna un numero finito "
               "maggiore di zero.";
    }
    if (request.trials == 0 || request.trials > kMaxTrials) {
        return "Le prove devono essere da 1 a " + std::to_string(kMaxTrials) + ".";
    }
    return std::nullopt;
}

std::optional<YieldResult> RunYield(const YieldRequest& request, const YieldControl& control) {
    if (YieldRequestProblem(request)) {
        return std::nullopt;
    }
    const std::size_t n = request.frequencies.size();
    const MaskChecks checks = ChecksOf(request.mask, request.frequencies);
    const unsigned processors = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t blocks = (request.trials + kBlock - 1) / kBlock;
    const unsigned threads = static_cast<unsigned>(
        std::min<std::size_t>(control.threads == 0 ? processors : control.threads, blocks));

    Shared shared;
    shared.working = threads;
    std::vector<Worker> workers(threads, Worker(n));
    std::vector<std::thread> running;
    running.reserve(threads);
    for (Worker& worker : workers) {
        running.emplace_back([&request, &checks, &shared, &control, &worker] {
            bool failed = false;
            try {
                worker.Run(request, checks, shared, control.cancel);
            } catch (...) { // memory ran out: no result rather than a part of one
                failed = true;
            }
            const std::lock_guard lock(shared.mutex);
            shared.failed = shared.failed || failed;
            --shared.working;
            shared.finished.notify_one();
        });
    }
    {
        std::unique_lock lock(shared.mutex);
        while (
            !shared.finished.wait_for(lock, kProgressPeriod, [&] { return shared.working == 0; })) {
            if (control.progress) {
                lock.unlock();
                control.progress(shared.done.load(), request.trials);
                lock.lock();
            }
        }
    }
    for (std::thread& thread : running) {
        thread.join();
    }
    if (shared.failed || shared.done.load() != request.trials) {
        return std::nullopt;
    }
    if (control.progress) {
        control.progress(request.trials, request.trials);
    }

    YieldResult result;
    result.trials = request.trials;
    Envelope envelope(n);
    for (const Worker& worker : workers) {
        result.passed += worker.passed;
        envelope.Merge(worker.envelope);
    }
    result.yieldPercent = 100.0 * double(result.passed) / double(result.trials);
    result.nominalS21Db.resize(n);
    result.nominalS11Db.resize(n);
    TrialResponse(request.frequencies)
        .Evaluate(request.nominal, result.nominalS21Db, result.nominalS11Db);
    result.minS21Db = NaNWhereInfinite(std::move(envelope.minS21));
    result.maxS21Db = NaNWhereInfinite(std::move(envelope.maxS21));
    result.minS11Db = NaNWhereInfinite(std::move(envelope.minS11));
    result.maxS11Db = NaNWhereInfinite(std::move(envelope.maxS11));
    return result;
}

} // namespace lchp
