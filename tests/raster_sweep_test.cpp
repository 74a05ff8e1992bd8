// The sweeps into a raster surface are computed in blocks, on several threads, with the widest
// instruction set of the machine, and draw only points that move to another pixel. These tests
// hold every such path to the plain one: the same bits per point, the same picture.

#include "chart/raster_surface.h"
#include "chart/raster_sweep.h"
#include "chart/sweep_kernel.h"
#include "chart/sweeps.h"
#include "filter/cell_response.h"
#include "filter/level_phase.h"
#include "surface_pixels.h"
#include "worked_design.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lchp {
namespace {

using kernel::Isa;
using kernel::kLanes;
using kernel::PointBlock;

const char* IsaName(Isa isa) {
    switch (isa) {
    case Isa::Base:
        return "base (128-bit)";
    case Isa::Avx2:
        return "AVX2 (256-bit)";
    }
    return "?";
}

// A double with random bits in its mantissa, times 2^e for e in [lo, hi], either sign.
double Scaled(std::mt19937_64& engine, int lo, int hi) {
    const double mantissa = 1 + static_cast<double>(engine() >> 12) * 0x1p-52;
    const int e = lo + static_cast<int>(engine() % static_cast<std::uint64_t>(hi - lo + 1));
    return (engine() & 1) != 0 ? -std::ldexp(mantissa, e) : std::ldexp(mantissa, e);
}

// What the drawing sweeps make of one point: x, y in single precision when they fit.
struct Expected {
    bool drawn;
    float x;
    float y;
};

Expected Plotted(double x, double y) {
    const auto fits = [](double v) {
        return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
    };
    if (!fits(x) || !fits(y)) {
        return {false, 0, 0};
    }
    return {true, static_cast<float>(x), static_cast<float>(y)};
}

void ExpectLane(const PointBlock& block, int lane, double f, const Expected& expected) {
    SCOPED_TRACE("f = " + std::to_string(f));
    ASSERT_EQ(((block.drawn >> lane) & 1) != 0, expected.drawn);
    if (!expected.drawn) {
        return;
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(block.x[lane]),
              std::bit_cast<std::uint32_t>(expected.x));
    EXPECT_EQ(std::bit_cast<std::uint32_t>(block.y[lane]),
              std::bit_cast<std::uint32_t>(expected.y));
}

// Designs and frequencies over many orders of magnitude, zeros, signs and non-numbers, so that
// every branch of the level and phase (floor, quadrants, the 1e-8 real part, NaN) is taken.
TEST(SweepKernelTest, EveryInstructionSetGivesTheCoreBits) {
    std::mt19937_64 engine(0x5EED0013);
    const double specials[] = {0.0,
                               -0.0,
                               1.0,
                               -1.0,
                               1e-300,
                               1e300,
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (int round = 0; round < 400; ++round) {
        kernel::SweepCell cell;
        cell.R = round % 50 == 0 ? 0.0 : Scaled(engine, -8, 20);
        cell.L = Scaled(engine, -40, 10);
        cell.C = Scaled(engine, -40, 10);
        cell.Fmax = Scaled(engine, -10, 60);
        double f[kLanes];
        std::int16_t cells[kLanes];
        for (int i = 0; i < kLanes; ++i) {
            f[i] = round % 7 == 0 ? specials[(round + i) % std::size(specials)]
                                  : Scaled(engine, -20, 60);
            cells[i] = static_cast<std::int16_t>(1 + (engine() & 1));
        }
        for (const Isa isa : kernel::SupportedIsas()) {
            SCOPED_TRACE(IsaName(isa));
            PointBlock amplitude;
            kernel::AmplitudeBlock(isa, cell, f, cells, amplitude);
            PointBlock phase;
            kernel::PhaseBlock(isa, cell, f, phase);
            for (int i = 0; i < kLanes; ++i) {
                const Complex H = CellResponse(f[i], cell.R, cell.L, cell.C);
                const double x = ChartX(f[i], cell.Fmax);
                ExpectLane(amplitude, i, f[i], Plotted(x, LevelY(AmplitudeDb(H, cells[i]))));
                ExpectLane(phase, i, f[i], Plotted(x, PhaseY(PhaseDeg(H))));
            }
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

// The pixel of a drawn point as the surface finds it, or none left of or above the chart.
std::optional<std::pair<double, double>> SurfacePixel(float x, float y) {
    const double px = std::floor(static_cast<double>(x) / 15);
    const double py = std::floor(static_cast<double>(y) / 15);
    if (!(px >= 0 && py >= 0)) {
        return std::nullopt;
    }
    return std::pair{px, py};
}

// With Fmax 9200 a point's x is its frequency, so the frequencies can sit on, just below and just
// above the edges of pixels, in runs that stay in one pixel and runs that leave it. A point's bit
// may be clear only where it lies in the pixel of the point before it, the last point of the
// block before for the first; within the surface it must be set wherever the pixel changes.
TEST(SweepKernelTest, NewPixelBitsMarkEveryChangeOfPixel) {
    std::mt19937_64 engine(0x915E1);
    kernel::SweepCell cell{.R = 8, .L = 0, .C = 0, .Fmax = 9200};
    const float edge = 15.0f;
    for (const Isa isa : kernel::SupportedIsas()) {
        SCOPED_TRACE(IsaName(isa));
        PointBlock amplitude;
        PointBlock phase;
        std::optional<std::pair<double, double>> before[2];
        for (int round = 0; round < 300; ++round) {
            // Cut-off frequencies from 10 Hz to 100 kHz, so that the curves cross rows too.
            cell.L = std::ldexp(1.0, -static_cast<int>(engine() % 17) - 2);
            cell.C = cell.L;
            double f[kLanes];
            double x = static_cast<double>(engine() % 70000) * edge;
            for (int i = 0; i < kLanes; ++i) {
                switch (engine() % 6) {
                case 0: // the same point again
                    break;
                case 1: // onto the next edge, or just short of it
                    x = std::ceil(x / edge + 1e-9) * edge - ((engine() & 1) != 0 ? 0x1p-10 : 0);
                    break;
                case 2:
                    x += 0x1p-12;
                    break;
                case 3:
                    x = static_cast<double>(engine() % 70000) * edge;
                    break;
                case 4: // left of the chart, on its edge, or far beyond it
                    x = std::array{-0.0, -1e-30, -7.5, 1e-30, 15.0 * 65536, 1e37}[engine() % 6];
                    break;
                default:
                    x += static_cast<double>(engine() % 40);
                    break;
                }
                f[i] = x;
            }
            std::int16_t cells[kLanes];
            std::fill(std::begin(cells), std::end(cells), std::int16_t{1});
            kernel::AmplitudeBlock(isa, cell, f, cells, amplitude);
            kernel::PhaseBlock(isa, cell, f, phase);
            int curve = 0;
            for (const PointBlock* block : {&amplitude, &phase}) {
                for (int i = 0; i < kLanes; ++i) {
                    const bool drawn = ((block->drawn >> i) & 1) != 0;
                    const bool fresh = ((block->newPixel >> i) & 1) != 0;
                    if (!drawn) {
                        ASSERT_FALSE(fresh) << f[i];
                        before[curve].reset();
                        continue;
                    }
                    const auto pixel = SurfacePixel(block->x[i], block->y[i]);
                    const bool beyond = pixel && (pixel->first >= 65536 || pixel->second >= 65536);
                    if (!fresh) {
                        ASSERT_TRUE(pixel && before[curve] == pixel)
                            << "x " << block->x[i] << " y " << block->y[i];
                    } else if (pixel && !beyond) {
                        ASSERT_TRUE(before[curve] != pixel)
                            << "x " << block->x[i] << " y " << block->y[i];
                    }
                    before[curve] = pixel;
                }
                ++curve;
            }
        }
    }
}

// Walks from f by Passo up to Fmax as the sweeps do: each step an addition, then as far as a
// straight run goes.
std::vector<double> WalkWithRuns(Isa isa, double f, double Passo, double Fmax, std::size_t most,
                                 std::size_t& longestRun) {
    const auto includes = [&](double v) { return Passo > 0 ? v <= Fmax : v >= Fmax; };
    std::vector<double> points(most + kLanes);
    std::size_t count = 0;
    longestRun = 0;
    while (count < most && includes(f)) {
        points[count++] = f;
        const double next = f + Passo;
        if (next == f) {
            break;
        }
        const kernel::WalkLine line{.f = next, .step = next - f, .Passo = Passo, .Fmax = Fmax};
        const std::size_t run =
            kernel::StraightRun(isa, line, points.data() + count, most - count, f);
        longestRun = std::max(longestRun, run);
        count += run;
    }
    points.resize(count);
    return points;
}

std::vector<double> SerialWalk(double f, double Passo, double Fmax, std::size_t most) {
    std::vector<double> points;
    while (points.size() < most && (Passo > 0 ? f <= Fmax : f >= Fmax)) {
        points.push_back(f);
        const double next = f + Passo;
        if (next == f) {
            break;
        }
        f = next;
    }
    return points;
}

struct WalkRow {
    const char* name;
    double f;
    double Passo;
    double Fmax;
    std::size_t longRun; // the longest run must reach this at least
};

TEST(StraightRunTest, RunsFollowTheSerialWalkBitForBit) {
    const double u = 0x1p-52; // the step between doubles in [1, 2)
    const double inf = std::numeric_limits<double>::infinity();
    const WalkRow rows[] = {
        {"whole steps", 1, 1, 5000, 2000},
        {"steps that are not binary fractions", 1, 0.1, 3000, 2500},
        {"half-way steps, rounded to even", 1 + 3 * u, 1.5 * u, 2, 5000},
        {"half a step: stands still on an even double", 1 + 2 * u, 0.5 * u, 2, 0},
        {"half a step from an odd double", 1 + u, 0.5 * u, 2, 0},
        {"up to the end of a binade and on", 2 - 300 * u, 0.75 * u, 2 + 1000 * u, 200},
        {"down through 0", 2, -0.001, -3, 900},
        {"down through the subnormals", 0x1p-1060, -0x1p-1074, -0x1p-1060, 5000},
        {"Fmax on a run's point", 1, 0.25, 1000.25, 2000},
        {"Fmax just past the walk", 1, 1, std::nextafter(4000.0, inf), 2000},
        {"too small a step", 1, 1e-17, 2, 0},
        {"to the end of exact integers", 0x1p53 - 40, 1, inf, 0},
        {"overflow", 1e308, 1e307, inf, 0},
        {"no step", 1, std::numeric_limits<double>::quiet_NaN(), 2, 0},
        {"no end", 1, 1, std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const WalkRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<double> serial = SerialWalk(row.f, row.Passo, row.Fmax, 6000);
        for (const Isa isa : kernel::SupportedIsas()) {
            SCOPED_TRACE(IsaName(isa));
            std::size_t longestRun = 0;
            const std::vector<double> walked =
                WalkWithRuns(isa, row.f, row.Passo, row.Fmax, 6000, longestRun);
            ASSERT_EQ(walked.size(), serial.size());
            for (std::size_t i = 0; i < serial.size(); ++i) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(walked[i]),
                          std::bit_cast<std::uint64_t>(serial[i]))
                    << "point " << i;
            }
            EXPECT_GE(longestRun, row.longRun);
        }
    }
}

// Passes every call on, one by one and in order: the plain way of drawing a sweep.
class PlainDrawing final : public ChartSurface {
public:
    explicit PlainDrawing(RasterSurface& surface) : surface_(surface) {}
    void SetPoint(float x, float y, Colour colour) override { surface_.SetPoint(x, y, colour); }
    void DrawLine(float x1, float y1, float x2, float y2, Colour colour) override {
        surface_.DrawLine(x1, y1, x2, y2, colour);
    }
    void Clear() override { surface_.Clear(); }

private:
    RasterSurface& surface_;
};

// Large enough to show points beyond the chart, as a big window does.
RasterSurface BlankSurface() {
    return RasterSurface(1920, 1080, 0xF0F0F0);
}

void ExpectSamePicture(const RasterSurface& produced, const RasterSurface& plain) {
    ASSERT_EQ(produced.Width(), plain.Width());
    ASSERT_EQ(produced.Height(), plain.Height());
    const std::vector<Colour> a = EveryPixel(produced);
    const std::vector<Colour> b = EveryPixel(plain);
    EXPECT_EQ(std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin(),
              static_cast<std::ptrdiff_t>(a.size()))
        << "first differing pixel at offset";
}

struct SweepRow {
    const char* name;
    FilterState state;
    const char* cellsText;
};

std::vector<SweepRow> SweepRows() {
    FilterState R0 = WorkedDesign(5000, 50);
    R0.R = 0;
    return {
        {"worked, one cell", WorkedDesign(5000, 50), "Singola cellula"},
        {"worked, two cells", WorkedDesign(5000, 0.5), "Doppia-cellula"},
        {"several chunks per thread", WorkedDesign(250000, 1), "Singola-cellula"},
        {"Passo not a whole number", WorkedDesign(3000, 0.0123), "Doppia-cellula"},
        {"down through f = 0", WorkedDesign(-2, -0.5), "Singola cellula"},
        {"beyond the chart on a downward step", WorkedDesign(0.25, -0.001), "Doppia-cellula"},
        {"step too small to move f", WorkedDesign(5000, 1e-17), "Singola cellula"},
        {"no point below 1", WorkedDesign(0.5, 1), "Singola cellula"},
        {"no phase without R", R0, "Singola cellula"},
        {"Fmax at the float limit", WorkedDesign(3.5e38, 1e34), "Singola cellula"},
    };
}

TEST(RasterSweepTest, EveryPlanDrawsThePlainPicture) {
    for (const SweepRow& row : SweepRows()) {
        SCOPED_TRACE(row.name);
        RasterSurface plain = BlankSurface();
        PlainDrawing drawing(plain);
        FilterState plainState = row.state;
        AmplitudeSweep(plainState, static_cast<ChartSurface&>(drawing), row.cellsText);
        PhaseSweep(plainState, static_cast<ChartSurface&>(drawing));
        for (const Isa isa : kernel::SupportedIsas()) {
            for (const unsigned threads : {1U, 2U, 3U}) {
                SCOPED_TRACE(std::string(IsaName(isa)) + ", threads " + std::to_string(threads));
                RasterSurface produced = BlankSurface();
                FilterState state = row.state;
                const SweepPlan plan{isa, threads};
                RasterAmplitudeSweep(state, produced, row.cellsText, nullptr, nullptr, plan);
                RasterPhaseSweep(state, produced, nullptr, nullptr, plan);
                EXPECT_EQ(state.Cells, plainState.Cells);
                ExpectSamePicture(produced, plain);
            }
        }
    }
}

// Stops the sweep at the n-th report and keeps what it was told.
class StopAt final : public SweepProgress {
public:
    explicit StopAt(int reports) : reports_(reports) {}
    bool Proceed(std::uint64_t pointsDone, double pointsExpected) override {
        done.push_back(pointsDone);
        expected = pointsExpected;
        return static_cast<int>(done.size()) < reports_;
    }
    std::vector<std::uint64_t> done;
    double expected = 0;

private:
    int reports_;
};

TEST(RasterSweepTest, ProgressIsAskedWhereThePlainWalkAsksAndCanStop) {
    const FilterState design = WorkedDesign(1e6, 1);
    // One thread stops exactly where the plain sweep does.
    RasterSurface plain = BlankSurface();
    PlainDrawing drawing(plain);
    StopAt plainStop(2);
    FilterState plainState = design;
    AmplitudeSweep(plainState, static_cast<ChartSurface&>(drawing), "Singola cellula", &plainStop);
    for (const Isa isa : kernel::SupportedIsas()) {
        SCOPED_TRACE(IsaName(isa));
        RasterSurface produced = BlankSurface();
        StopAt stop(2);
        FilterState state = design;
        RasterAmplitudeSweep(state, produced, "Singola cellula", &stop, nullptr, {isa, 1});
        EXPECT_EQ(stop.done, plainStop.done);
        EXPECT_EQ(stop.expected, ExpectedPoints(design.Fmax, design.Passo));
        ExpectSamePicture(produced, plain);
    }
    // Several threads stop soon after, with only points of the full curve drawn.
    RasterSurface full = BlankSurface();
    FilterState fullState = design;
    RasterPhaseSweep(fullState, full, nullptr, nullptr, {kernel::BestIsa(), 1});
    RasterSurface stopped = BlankSurface();
    StopAt stop(1);
    RasterPhaseSweep(design, stopped, &stop, nullptr, {kernel::BestIsa(), 2});
    EXPECT_EQ(stop.done.size(), 1U);
    int drawn = 0;
    int missing = 0;
    for (int py = 0; py < full.Height(); ++py) {
        for (int px = 0; px < full.Width(); ++px) {
            const bool red = stopped.PixelAt(px, py) == kRed;
            ASSERT_TRUE(!red || full.PixelAt(px, py) == kRed) << px << ", " << py;
            drawn += red ? 1 : 0;
            missing += !red && full.PixelAt(px, py) == kRed ? 1 : 0;
        }
    }
    EXPECT_GT(drawn, 0);
    EXPECT_GT(missing, 0);
}

} // namespace
} // namespace lchp
