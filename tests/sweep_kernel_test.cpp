// The kernel's doubles, read before they are narrowed for the chart, against the core's formulas
// bit for bit: level in dB, phase in degrees, x and y in twips. Narrowed to single precision and
// to pixels, a wrong last bit of these almost never shows, so only this comparison catches a
// kernel that rounds once more or once less than the core (a reciprocal multiplied instead of a
// division, a reordered sum).

#include "chart/sweep_kernel.h"
#include "chart/sweeps.h"
#include "filter/cell_response.h"
#include "filter/design.h"
#include "filter/level_phase.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace lchp {
namespace {

using kernel::ExactBlock;
using kernel::Isa;
using kernel::kLanes;
using kernel::PointBlock;
using kernel::SweepCell;

const char* IsaName(Isa isa) {
    switch (isa) {
    case Isa::Base:
        return "base (128-bit)";
    case Isa::Avx2:
        return "AVX2 (256-bit)";
    }
    return "?";
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Seeded draws from the engine's raw output alone, the same on every platform.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}

    int Between(int lo, int hi) {
        return lo + static_cast<int>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool OneIn(int n) { return Between(1, n) == 1; }
    // A mantissa with all its bits random, times 2^e for e in [lo, hi].
    double Positive(int lo, int hi) {
        const double mantissa = 1 + static_cast<double>(engine_() >> 12) * 0x1p-52;
        return std::ldexp(mantissa, Between(lo, hi));
    }
    double EitherSign(int lo, int hi) { return OneIn(2) ? -Positive(lo, hi) : Positive(lo, hi); }
    // 10^e for e uniform in [lo, hi], with all the mantissa's bits random.
    double Decades(double lo, double hi) {
        const double e = lo + (hi - lo) * static_cast<double>(engine_() >> 11) * 0x1p-53;
        return std::pow(10.0, e) * (1 + static_cast<double>(engine_() >> 40) * 0x1p-60);
    }
    template <std::size_t N> double Pick(const double (&values)[N]) {
        return values[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// One block's inputs: a design and kLanes frequencies with their cell counts.
struct BlockInput {
    SweepCell cell;
    double f[kLanes] = {};
    std::int16_t cells[kLanes] = {};
};

// Filters as the amplitude click designs them, cut-off from 1 Hz to 1 GHz, swept around the
// cut-off over six decades each way, mostly upward from 1 as the sweeps walk but either sign.
BlockInput DesignedFilter(Draws& draws) {
    BlockInput in;
    const double Fo = draws.Decades(0, 9);
    const double R = draws.Decades(-1, 4);
    const Design design = DesignValues(Fo, draws.OneIn(2) ? R : R / 2);
    in.cell = {.R = R, .L = design.L, .C = design.C, .Fmax = Fo * draws.Decades(-1, 3)};
    for (int i = 0; i < kLanes; ++i) {
        const double f = Fo * draws.Decades(-6, 6);
        in.f[i] = draws.OneIn(8) ? -f : f;
        in.cells[i] = static_cast<std::int16_t>(draws.Between(1, 2));
    }
    return in;
}

// Any values of either sign over hundreds of binades: overflow, underflow and NaN within the
// formulas, the floor at -40 dB and every quadrant.
BlockInput WildValues(Draws& draws) {
    BlockInput in;
    in.cell = {.R = draws.EitherSign(-30, 30),
               .L = draws.EitherSign(-60, 20),
               .C = draws.EitherSign(-60, 20),
               .Fmax = draws.EitherSign(-40, 120)};
    for (int i = 0; i < kLanes; ++i) {
        in.f[i] = draws.EitherSign(-40, 120);
        in.cells[i] = static_cast<std::int16_t>(draws.Between(0, 3));
    }
    return in;
}

// Zeros of both signs, subnormals, the largest doubles and floats, infinities and NaN, for the
// design, the chart's width and the frequency alike.
BlockInput EdgeValues(Draws& draws) {
    const double edges[] = {0.0,
                            -0.0,
                            1.0,
                            -1.0,
                            0x1p-1074,
                            -0x1p-1074,
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<float>::max(),
                            3.5e38,
                            1e-300,
                            1e300,
                            kInf,
                            -kInf,
                            kNaN};
    BlockInput in = draws.OneIn(2) ? DesignedFilter(draws) : WildValues(draws);
    double* design[] = {&in.cell.R, &in.cell.L, &in.cell.C, &in.cell.Fmax};
    for (double* value : design) {
        if (draws.OneIn(3)) {
            *value = draws.Pick(edges);
        }
    }
    for (int i = 0; i < kLanes; ++i) {
        if (draws.OneIn(2)) {
            in.f[i] = draws.Pick(edges);
        }
    }
    return in;
}

// Same bits, or both NaN: which NaN an operation returns is not defined.
bool Same(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

// The first lane whose doubles are not the core's, described; empty when all are.
std::string FirstDifference(const BlockInput& in, const ExactBlock& exact,
                            const std::function<double(int)>& coreValue,
                            const std::function<double(double)>& coreY) {
    for (int i = 0; i < kLanes; ++i) {
        const double value = coreValue(i);
        const double x = ChartX(in.f[i], in.cell.Fmax);
        const double y = coreY(value);
        if (!Same(exact.value[i], value) || !Same(exact.x[i], x) || !Same(exact.y[i], y)) {
            std::ostringstream text;
            text.precision(17);
            text << "f " << in.f[i] << " R " << in.cell.R << " L " << in.cell.L << " C "
                 << in.cell.C << " Fmax " << in.cell.Fmax << " cells " << in.cells[i] << ": value "
                 << exact.value[i] << " (core " << value << "), x " << exact.x[i] << " (core " << x
                 << "), y " << exact.y[i] << " (core " << y << ")";
            return text.str();
        }
    }
    return {};
}

// The block a drawing sweep gets must be the one whose doubles were read.
void ExpectSameBlock(const PointBlock& kept, const PointBlock& drawn) {
    EXPECT_EQ(kept.drawn, drawn.drawn);
    EXPECT_EQ(kept.newPixel, drawn.newPixel);
    EXPECT_EQ(kept.lastColumn, drawn.lastColumn);
    EXPECT_EQ(kept.lastRow, drawn.lastRow);
    for (int i = 0; i < kLanes; ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.x[i]),
                  std::bit_cast<std::uint32_t>(drawn.x[i]));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(kept.y[i]),
                  std::bit_cast<std::uint32_t>(drawn.y[i]));
    }
}

struct TableRow {
    const char* name;
    BlockInput (*input)(Draws&);
    std::uint64_t seed;
};

TEST(SweepKernelDoublesTest, LevelPhaseXAndYAreTheCoreBitsForEveryInstructionSet) {
    const TableRow rows[] = {
        {"designed filters around their cut-off", DesignedFilter, 0xD0B1E5},
        {"wild values over hundreds of binades", WildValues, 0x3A11D},
        {"zeros, subnormals, limits, infinities and NaN", EdgeValues, 0xED9E5},
    };
    constexpr int kBlocks = 600;
    for (const TableRow& row : rows) {
        SCOPED_TRACE(row.name);
        Draws draws(row.seed);
        for (int round = 0; round < kBlocks; ++round) {
            const BlockInput in = row.input(draws);
            const auto response = [&](int i) {
                return CellResponse(in.f[i], in.cell.R, in.cell.L, in.cell.C);
            };
            for (const Isa isa : kernel::SupportedIsas()) {
                SCOPED_TRACE(IsaName(isa));
                PointBlock amplitude;
                ExactBlock amplitudeExact;
                kernel::AmplitudeBlock(isa, in.cell, in.f, in.cells, amplitude, amplitudeExact);
                ASSERT_EQ(FirstDifference(
                              in, amplitudeExact,
                              [&](int i) { return AmplitudeDb(response(i), in.cells[i]); }, LevelY),
                          "")
                    << "level";
                PointBlock phase;
                ExactBlock phaseExact;
                kernel::PhaseBlock(isa, in.cell, in.f, phase, phaseExact);
                ASSERT_EQ(FirstDifference(
                              in, phaseExact, [&](int i) { return PhaseDeg(response(i)); }, PhaseY),
                          "")
                    << "phase";

                PointBlock amplitudeDrawn;
                kernel::AmplitudeBlock(isa, in.cell, in.f, in.cells, amplitudeDrawn);
                ExpectSameBlock(amplitude, amplitudeDrawn);
                PointBlock phaseDrawn;
                kernel::PhaseBlock(isa, in.cell, in.f, phaseDrawn);
                ExpectSameBlock(phase, phaseDrawn);
                if (HasFailure()) {
                    return;
                }
            }
        }
    }
}

// The inputs of consecutive blocks computed in one call: one design, count * kLanes frequencies
// and their cell counts.
struct BlocksInput {
    SweepCell cell;
    std::vector<double> f;
    std::vector<std::int16_t> cells;
};

// Blocks drawn one by one by input, all with the design of the first.
BlocksInput DrawnBlocks(BlockInput (*input)(Draws&), Draws& draws, int count) {
    BlocksInput in;
    for (int b = 0; b < count; ++b) {
        const BlockInput block = input(draws);
        if (b == 0) {
            in.cell = block.cell;
        }
        in.f.insert(in.f.end(), std::begin(block.f), std::end(block.f));
        in.cells.insert(in.cells.end(), std::begin(block.cells), std::end(block.cells));
    }
    return in;
}

// A walk upward in steps of a fraction of a pixel to a few pixels, x being f (Fmax 9200), so that
// neighbouring points, across the edges of blocks too, often share a pixel and often do not.
BlocksInput SmallSteps(Draws& draws, int count) {
    BlocksInput in;
    const double Fo = draws.Decades(1, 3);
    const Design design = DesignValues(Fo, 8);
    in.cell = {.R = 8, .L = design.L, .C = design.C, .Fmax = 9200};
    double f = draws.Decades(0, 2);
    for (int i = 0; i < count * kLanes; ++i) {
        in.f.push_back(f);
        in.cells.push_back(static_cast<std::int16_t>(draws.Between(1, 2)));
        f += draws.OneIn(4) ? draws.Decades(1, 2) : draws.Decades(-1, 0.5);
    }
    return in;
}

struct BlocksRow {
    const char* name;
    std::function<BlocksInput(Draws&, int)> input;
    std::uint64_t seed;
};

// One call overlaps the blocks in the kernel's pipeline and carries the pixel of each block's
// last point to the next: every block must come out as computed alone after the one before it,
// the first after the pixel the first block holds on the way in.
TEST(SweepKernelBlocksTest, BlocksInOneCallAreTheBlocksOneAfterAnother) {
    const BlocksRow rows[] = {
        {"designed filters around their cut-off",
         [](Draws& draws, int count) { return DrawnBlocks(DesignedFilter, draws, count); },
         0xB10C1},
        {"zeros, subnormals, limits, infinities and NaN",
         [](Draws& draws, int count) { return DrawnBlocks(EdgeValues, draws, count); }, 0xB10C2},
        {"a walk in small steps, many points in one pixel", SmallSteps, 0xB10C3},
    };
    // A call of more than kBlocksAtOnce blocks runs several pipelines.
    const int counts[] = {2, 3, kernel::kBlocksAtOnce, kernel::kBlocksAtOnce + 3};
    constexpr int kRounds = 12;
    for (const BlocksRow& row : rows) {
        SCOPED_TRACE(row.name);
        Draws draws(row.seed);
        for (const int count : counts) {
            SCOPED_TRACE("blocks " + std::to_string(count));
            for (int round = 0; round < kRounds; ++round) {
                const BlocksInput in = row.input(draws, count);
                // No pixel before the first block, or that of the first block's last point.
                const bool pixelBefore = draws.OneIn(2);
                for (const Isa isa : kernel::SupportedIsas()) {
                    SCOPED_TRACE(IsaName(isa));
                    for (const bool level : {true, false}) {
                        SCOPED_TRACE(level ? "level" : "phase");
                        PointBlock alone;
                        // n blocks from block first.
                        const auto compute = [&](PointBlock* blocks, std::size_t n, int first) {
                            const auto start = static_cast<std::size_t>(first) * kLanes;
                            const double* f = in.f.data() + start;
                            if (level) {
                                kernel::AmplitudeBlocks(isa, in.cell, f, in.cells.data() + start,
                                                        blocks, n);
                            } else {
                                kernel::PhaseBlocks(isa, in.cell, f, blocks, n);
                            }
                        };
                        compute(&alone, 1, 0);
                        std::vector<PointBlock> blocks(static_cast<std::size_t>(count));
                        if (pixelBefore) {
                            blocks[0].lastColumn = alone.lastColumn;
                            blocks[0].lastRow = alone.lastRow;
                        }
                        PointBlock carried;
                        carried.lastColumn = blocks[0].lastColumn;
                        carried.lastRow = blocks[0].lastRow;
                        std::vector<PointBlock> oneByOne;
                        for (int b = 0; b < count; ++b) {
                            compute(&carried, 1, b);
                            oneByOne.push_back(carried);
                        }
                        compute(blocks.data(), blocks.size(), 0);
                        for (int b = 0; b < count; ++b) {
                            SCOPED_TRACE("block " + std::to_string(b));
                            ExpectSameBlock(oneByOne[static_cast<std::size_t>(b)],
                                            blocks[static_cast<std::size_t>(b)]);
                        }
                        if (HasFailure()) {
                            return;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace lchp
