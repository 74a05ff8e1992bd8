#include "chart/raster_sweep.h"

#include "filter/design.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace lchp {

namespace {

using kernel::kLanes;
using kernel::PointBlock;

// The points of a chunk are computed together; progress is asked between chunks, at the same
// points as the serial walk of FrequencySweep asks it.
constexpr std::uint64_t kChunk = kProgressInterval;

// f = 1, 1 + Passo, 1 + 2 Passo ... as FrequencySweep walks it.
struct Walk {
    double Fmax;
    double Passo;

    bool Includes(double f) const { return Passo > 0 ? f <= Fmax : f >= Fmax; }
};

// Hands the chunks out in order. The frequencies of a chunk come from the walk through the chunk
// before it, so each chunk is walked once, by the thread that takes it, and its start is known as
// soon as the chunk before has been walked, long before it has been computed.
class ChunkQueue {
public:
    struct Chunk {
        double f;
        bool any;
    };

    // The start of the next chunk to walk; any is false once the walk has ended or stopped.
    Chunk Take() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !taken_ || ended_ || stopped_; });
        taken_ = true;
        return {next_, !ended_ && !stopped_};
    }

    // After walking the chunk it took: where the next one starts, or that the walk has ended.
    void Walked(double next, bool goesOn) {
        {
            const std::lock_guard lock(mutex_);
            next_ = next;
            ended_ = !goesOn;
            taken_ = false;
        }
        changed_.notify_all();
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        changed_.notify_all();
    }
    bool Stopped() {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    double next_ = 1;
    bool taken_ = false;
    bool ended_ = false;
    bool stopped_ = false;
};

// What a sweep's threads share.
struct Sweep {
    Walk walk;
    kernel::SweepCell cell;
    Colour colour;
    // The level's cell count, for every point: the selector's text is taken before the sweep
    // starts and cannot change under it. None for the phase.
    std::optional<std::int16_t> cells;
    kernel::Isa isa;
    RasterSurface& surface;
    std::mutex& drawLock;
    SweepProgress* progress;
    double expected;
    ChunkQueue& chunks;
    std::mutex& progressLock;
    std::atomic<std::uint64_t>& done;
};

// One thread's part: takes chunks, walks and computes them block by block, and keeps the points
// that move to another pixel until the chunk is drawn. Aligned so that two threads' workers share
// no cache line: one thread writing its points would make the other's reads wait.
class alignas(128) Worker {
public:
    // The buffers grow with the points a chunk really has, so a short sweep stays cheap.
    explicit Worker(Sweep& sweep) : sweep_(sweep) {}

    void Run() {
        for (;;) {
            const ChunkQueue::Chunk chunk = sweep_.chunks.Take();
            if (!chunk.any) {
                return;
            }
            const auto [points, goesOn] = WalkChunk(chunk.f);
            Compute(points);
            Draw();
            if (!goesOn || !Proceed(points)) {
                return;
            }
        }
    }

    // Whether any point was computed.
    bool computed = false;

private:
    struct Walked {
        std::size_t points;
        bool goesOn;
    };

    // The frequencies of the chunk that starts at f, as the serial walk adds them up; hands the
    // start of the next chunk on at once. After each addition the walk is taken as far as it
    // goes on in a straight line, checked point by point.
    Walked WalkChunk(double f) {
        std::size_t points = 0;
        bool goesOn = true;
        while (points < kChunk) {
            const std::size_t room = Room(points);
            if (!sweep_.walk.Includes(f)) {
                goesOn = false;
                break;
            }
            f_[points++] = f;
            const double next = f + sweep_.walk.Passo;
            if (next == f) {
                goesOn = false;
                break;
            }
            const kernel::WalkLine line{
                .f = next, .step = next - f, .Passo = sweep_.walk.Passo, .Fmax = sweep_.walk.Fmax};
            points += kernel::StraightRun(sweep_.isa, line, f_.data() + points, room - points, f);
        }
        sweep_.chunks.Walked(f, goesOn);
        return {points, goesOn};
    }

    // Makes room for more than the points walked so far, at least doubling them, and for the
    // block past the last one; how many points the chunk may then hold.
    std::size_t Room(std::size_t points) {
        const std::size_t wanted = std::min(kChunk, std::max<std::size_t>(2 * points, 256));
        if (f_.size() < wanted + kLanes) {
            f_.resize(wanted + kLanes);
            cells_.resize(f_.size(), sweep_.cells.value_or(0));
        }
        return wanted;
    }

    // Computes the walked points kernel::kBlocksAtOnce blocks at a time; the lanes past the last
    // point repeat it.
    void Compute(std::size_t points) {
        if (points == 0) {
            return;
        }
        computed = true;
        const std::size_t padded = (points + kLanes - 1) / kLanes * kLanes;
        std::fill(f_.begin() + static_cast<std::ptrdiff_t>(points),
                  f_.begin() + static_cast<std::ptrdiff_t>(padded), f_[points - 1]);
        constexpr auto kAtOnce = static_cast<std::size_t>(kernel::kBlocksAtOnce) * kLanes;
        for (std::size_t start = 0; start < points; start += kAtOnce) {
            const std::size_t count = (std::min(padded - start, kAtOnce)) / kLanes;
            // The pixel of the point before, the last one computed.
            blocks_[0].lastColumn = blocks_[last_].lastColumn;
            blocks_[0].lastRow = blocks_[last_].lastRow;
            const double* f = f_.data() + start;
            if (sweep_.cells) {
                kernel::AmplitudeBlocks(sweep_.isa, sweep_.cell, f, cells_.data() + start, blocks_,
                                        count);
            } else {
                kernel::PhaseBlocks(sweep_.isa, sweep_.cell, f, blocks_, count);
            }
            last_ = count - 1;
            for (std::size_t b = 0; b < count; ++b) {
                Keep(blocks_[b], std::min<std::size_t>(points - start - b * kLanes, kLanes));
            }
        }
    }

    // Keeps the points of the first lanes of block that may fall in another pixel: few do.
    void Keep(const PointBlock& block, std::size_t lanes) {
        std::uint64_t kept = block.newPixel;
        if (lanes < kLanes) {
            kept &= (std::uint64_t{1} << lanes) - 1;
        }
        for (; kept != 0; kept &= kept - 1) {
            const int i = std::countr_zero(kept);
            pending_.emplace_back(block.x[i], block.y[i]);
        }
    }

    void Draw() {
        if (!pending_.empty()) {
            const std::lock_guard lock(sweep_.drawLock);
            for (const auto& [x, y] : pending_) {
                sweep_.surface.SetPoint(x, y, sweep_.colour);
            }
        }
        pending_.clear();
    }

    // Counts a full chunk and asks for progress, where the serial walk asks; false to stop.
    bool Proceed(std::size_t points) {
        const std::uint64_t done = sweep_.done += points;
        if (sweep_.progress == nullptr) {
            return true;
        }
        const std::lock_guard lock(sweep_.progressLock);
        if (sweep_.chunks.Stopped()) {
            return false;
        }
        if (!sweep_.progress->Proceed(done, sweep_.expected)) {
            sweep_.chunks.Stop();
            return false;
        }
        return true;
    }

    Sweep& sweep_;
    std::vector<double> f_;
    // The level's cell count at every point of f_.
    std::vector<std::int16_t> cells_;
    PointBlock blocks_[kernel::kBlocksAtOnce];
    // The block in blocks_ computed last.
    std::size_t last_ = 0;
    std::vector<std::pair<float, float>> pending_;
};

// Threads only pay for themselves on sweeps of a few chunks each.
unsigned ThreadsFor(double expected, unsigned threads) {
    return expected >= 4.0 * kChunk * threads ? std::max(threads, 1U) : 1U;
}

// Runs the sweep on the plan's threads; whether any point was computed.
bool Run(const Walk& walk, const kernel::SweepCell& cell, Colour colour,
         std::optional<std::int16_t> cells, RasterSurface& surface, SweepProgress* progress,
         std::mutex* surfaceLock, const SweepPlan& plan) {
    std::mutex ownLock;
    ChunkQueue chunks;
    std::mutex progressLock;
    std::atomic<std::uint64_t> done{0};
    const double expected = ExpectedPoints(walk.Fmax, walk.Passo);
    Sweep sweep{.walk = walk,
                .cell = cell,
                .colour = colour,
                .cells = cells,
                .isa = plan.isa,
                .surface = surface,
                .drawLock = surfaceLock != nullptr ? *surfaceLock : ownLock,
                .progress = progress,
                .expected = expected,
                .chunks = chunks,
                .progressLock = progressLock,
                .done = done};
    const unsigned threads = ThreadsFor(expected, plan.threads);
    std::vector<Worker> workers;
    workers.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) {
        workers.emplace_back(sweep);
    }
    {
        std::vector<std::jthread> helpers;
        for (unsigned i = 1; i < threads; ++i) {
            helpers.emplace_back([&workers, i] { workers[i].Run(); });
        }
        workers[0].Run();
    }
    return std::any_of(workers.begin(), workers.end(),
                       [](const Worker& worker) { return worker.computed; });
}

} // namespace

SweepPlan MachinePlan() {
    // Asked once: the count of cores stays while the program runs, and asking costs system calls
    // that a short sweep would feel.
    static const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    return {kernel::BestIsa(), cores};
}

void RasterAmplitudeSweep(FilterState& state, RasterSurface& surface, const std::string& cellsText,
                          SweepProgress* progress, std::mutex* surfaceLock, const SweepPlan& plan) {
    const std::int16_t cells = CellCount(cellsText);
    if (Run({state.Fmax, state.Passo}, {state.R, state.L, state.C, state.Fmax}, kBlue, cells,
            surface, progress, surfaceLock, plan)) {
        state.Cells = cells;
    }
}

void RasterPhaseSweep(const FilterState& state, RasterSurface& surface, SweepProgress* progress,
                      std::mutex* surfaceLock, const SweepPlan& plan) {
    if (state.R == 0 || state.Fmax == 0 || state.Passo == 0) {
        return;
    }
    Run({state.Fmax, state.Passo}, {state.R, state.L, state.C, state.Fmax}, kRed, std::nullopt,
        surface, progress, surfaceLock, plan);
}

} // namespace lchp
