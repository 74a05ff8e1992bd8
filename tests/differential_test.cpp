// The whole numeric path against its plain transcription, bit for bit, over a seeded table of
// designs and frequencies; the production results are also folded into a digest recorded here, so
// that a build whose bits move fails even when the transcription moves with it (a compiler flag,
// a different maths library, a fused multiply-add).

#include "bit_digest.h"
#include "chart/data_table.h"
#include "chart/sweeps.h"
#include "filter/cell_response.h"
#include "filter/complex.h"
#include "filter/design.h"
#include "filter/filter_state.h"
#include "filter/level_phase.h"
#include "recording_surface.h"
#include "transcribed_model.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace lchp {
namespace {

// Recorded from a RelWithDebInfo build; Debug, Release and the sanitizer build give the same.
constexpr std::uint64_t kCoreDigest = 0xa759629562454d60;
constexpr std::uint64_t kSweepDigest = 0x2266faafff2b7f0e;

// Seeded draws made from the engine's raw 64-bit output alone: std::mt19937_64 gives the same
// sequence everywhere, the library's distributions need not.
class Draws {
public:
    explicit Draws(std::uint64_t seed) : engine_(seed) {}

    int Between(int lo, int hi) {
        return lo + static_cast<int>(engine_() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    bool OneIn(int n) { return Between(1, n) == 1; }
    // A mantissa in [1, 2) with all its bits random, times 2^e for e in [lo, hi], either sign.
    double Scaled(int lo, int hi) {
        const double mantissa = 1 + static_cast<double>(engine_() >> 12) * 0x1p-52;
        const double magnitude = std::ldexp(mantissa, Between(lo, hi));
        return OneIn(2) ? -magnitude : magnitude;
    }
    double ScaledOrZero(int lo, int hi) { return OneIn(16) ? 0.0 : Scaled(lo, hi); }
    template <std::size_t N> std::string Pick(const std::array<const char*, N>& texts) {
        return texts[static_cast<std::size_t>(Between(0, static_cast<int>(N) - 1))];
    }

private:
    std::mt19937_64 engine_;
};

// Exact list texts, other letter case, a trailing blank, the initial "Singola cellula", nothing.
constexpr std::array<const char*, 6> kTypeTexts = {"Butterworth", "Chebyschev",  "chebyschev",
                                                   "CHEBYSCHEV",  "Chebyschev ", ""};
constexpr std::array<const char*, 6> kCellsTexts = {"Singola cellula", "Singola-cellula",
                                                    "Doppia-cellula",  "doppia-cellula",
                                                    "Doppia-cellula ", ""};

std::string Hex(double value) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%a", value);
    return text.data();
}

// Production results held against transcribed ones. Mismatches are counted per quantity, the
// first of each kept with its inputs; every production result goes into the digest.
class BitComparison {
public:
    template <typename Inputs>
    void Same(const char* quantity, double produced, double transcribed, const Inputs& inputs) {
        digest_.Fold(ResultBits(produced));
        if (ResultBits(produced) != ResultBits(transcribed)) {
            Note(quantity, Hex(produced) + " instead of " + Hex(transcribed) + " at " + inputs());
        }
    }
    template <typename Inputs>
    void Same(const char* quantity, float produced, float transcribed, const Inputs& inputs) {
        digest_.Fold(ResultBits(produced), 4);
        if (ResultBits(produced) != ResultBits(transcribed)) {
            Note(quantity, Hex(produced) + " instead of " + Hex(transcribed) + " at " + inputs());
        }
    }
    template <typename Inputs>
    void Same(const char* quantity, std::int64_t produced, std::int64_t transcribed,
              const Inputs& inputs) {
        digest_.Fold(static_cast<std::uint64_t>(produced));
        if (produced != transcribed) {
            Note(quantity, std::to_string(produced) + " instead of " + std::to_string(transcribed) +
                               " at " + inputs());
        }
    }
    template <typename Inputs>
    void Same(const char* quantity, Complex produced, transcribed::Z transcribed,
              const Inputs& inputs) {
        Same(quantity, produced.re, transcribed.re, [&] { return "re, " + inputs(); });
        Same(quantity, produced.im, transcribed.im, [&] { return "im, " + inputs(); });
    }

    void ExpectNoMismatch() const {
        for (const auto& [quantity, mismatch] : mismatches_) {
            ADD_FAILURE() << mismatch.count << " results of " << quantity
                          << " differ; the first: " << mismatch.first;
        }
    }
    std::uint64_t Digest() const { return digest_.Value(); }

private:
    struct Mismatch {
        long count = 0;
        std::string first;
    };
    void Note(const std::string& quantity, const std::string& what) {
        Mismatch& mismatch = mismatches_[quantity];
        if (mismatch.count++ == 0) {
            mismatch.first = what;
        }
    }

    BitDigest digest_;
    std::map<std::string, Mismatch> mismatches_;
};

transcribed::Z Transcribed(Complex z) {
    return {z.re, z.im};
}

std::string Text(Complex z) {
    std::array<char, 128> text{};
    std::snprintf(text.data(), text.size(), "(%a, %a)", z.re, z.im);
    return text.data();
}

// One line of the table: a design and a frequency on it, a chart scale, and two free operands for
// the complex operations, level and phase.
struct CoreRow {
    std::string typeText;
    std::string cellsText;
    double Fo;
    double R;
    double f;
    double Fmax;
    Complex z1;
    Complex z2;
};

std::vector<CoreRow> WorkedRows() {
    const double frequencies[] = {1, 251, 501, 1000, 1001, 1500, 2000, 4751, 100000};
    const std::array<Complex, 12> operands = {{{1, 0},
                                               {0, 2},
                                               {0, 1},
                                               {1, 0},
                                               {-1, 0},
                                               {1, -1},
                                               {0, -1},
                                               {-0.25, 0.25},
                                               {0.5, 0},
                                               {0.005, 0},
                                               {0, 0},
                                               {0, 0}}};
    std::vector<CoreRow> rows;
    for (const char* type : {"Butterworth", "Chebyschev"}) {
        for (std::size_t i = 0; i < std::size(frequencies); ++i) {
            const std::size_t pair = 2 * (i % (operands.size() / 2));
            rows.push_back({type, kCellsTexts[i % kCellsTexts.size()], 1000, 8, frequencies[i],
                            5000, operands[pair], operands[pair + 1]});
        }
    }
    return rows;
}

// Designs over about 14 decades of Fo and 11 of R, either sign, with f up to 6 decades either
// side of the cut-off; complex operands over 48 decades, and one row in eight over the whole
// double range, subnormals, overflow and zeros included.
CoreRow RandomRow(Draws& draws) {
    CoreRow row;
    row.typeText = draws.Pick(kTypeTexts);
    row.cellsText = draws.Pick(kCellsTexts);
    row.Fo = draws.Scaled(-10, 35);
    row.R = draws.Scaled(-12, 25);
    const int decade = std::ilogb(row.Fo);
    row.f = draws.Scaled(decade - 20, decade + 20);
    row.Fmax = draws.Scaled(-10, 40);
    const bool wide = draws.OneIn(8);
    const int lo = wide ? -1074 : -80;
    const int hi = wide ? 1023 : 80;
    row.z1 = {draws.ScaledOrZero(lo, hi), draws.ScaledOrZero(lo, hi)};
    row.z2 = {draws.ScaledOrZero(lo, hi), draws.ScaledOrZero(lo, hi)};
    return row;
}

// Each production function gets the same inputs as its transcription, so a fault shows in the
// function that has it and not in everything downstream.
void CompareDesignAndResponse(const CoreRow& row, BitComparison& compare) {
    const auto inputs = [&] {
        return "Fo " + Hex(row.Fo) + ", R " + Hex(row.R) + ", \"" + row.typeText + "\", f " +
               Hex(row.f);
    };
    const double Rt = TypeResistance(row.R, row.typeText);
    compare.Same("TypeResistance", Rt, transcribed::TypedResistance(row.R, row.typeText), inputs);
    const Design design = DesignValues(row.Fo, Rt);
    compare.Same("L", design.L, transcribed::Inductance(row.Fo, Rt), inputs);
    compare.Same("C", design.C, transcribed::Capacitance(row.Fo, Rt), inputs);

    const Complex H = CellResponse(row.f, row.R, design.L, design.C);
    compare.Same("CellResponse", H, transcribed::Response(row.f, row.R, design.L, design.C),
                 inputs);
    const auto cells = CellCount(row.cellsText);
    compare.Same("CellCount", std::int64_t{cells}, std::int64_t{transcribed::Cells(row.cellsText)},
                 [&] { return "\"" + row.cellsText + "\""; });
    for (const std::int16_t n : {std::int16_t{1}, std::int16_t{2}}) {
        const double dB = AmplitudeDb(H, n);
        compare.Same("AmplitudeDb", dB, transcribed::Level(Transcribed(H), n),
                     [&] { return std::to_string(n) + " cells, H " + Text(H); });
        compare.Same("LevelY", LevelY(dB), transcribed::LevelToY(dB), [&] { return Hex(dB); });
    }
    const double phase = PhaseDeg(H);
    compare.Same("PhaseDeg", phase, transcribed::Phase(Transcribed(H)),
                 [&] { return "H " + Text(H); });
    compare.Same("PhaseY", PhaseY(phase), transcribed::PhaseToY(phase), [&] { return Hex(phase); });
    compare.Same("ChartX", ChartX(row.f, row.Fmax), transcribed::X(row.f, row.Fmax),
                 [&] { return "f " + Hex(row.f) + ", Fmax " + Hex(row.Fmax); });
}

void CompareComplexOperations(const CoreRow& row, BitComparison& compare) {
    const auto inputs = [&] { return Text(row.z1) + ", " + Text(row.z2); };
    const transcribed::Z p = Transcribed(row.z1);
    const transcribed::Z q = Transcribed(row.z2);
    compare.Same("ComplexSum", ComplexSum(row.z1, row.z2), transcribed::Sum(p, q), inputs);
    compare.Same("ComplexProduct", ComplexProduct(row.z1, row.z2), transcribed::Product(p, q),
                 inputs);
    compare.Same("ComplexQuotient", ComplexQuotient(row.z1, row.z2), transcribed::Quotient(p, q),
                 inputs);
    compare.Same("ComplexParallel", ComplexParallel(row.z1, row.z2), transcribed::Parallel(p, q),
                 inputs);
    for (const Complex z : {row.z1, row.z2}) {
        const auto at = [&] { return "H " + Text(z); };
        compare.Same("AmplitudeDb", AmplitudeDb(z, 1), transcribed::Level(Transcribed(z), 1), at);
        compare.Same("AmplitudeDb", AmplitudeDb(z, 2), transcribed::Level(Transcribed(z), 2), at);
        compare.Same("PhaseDeg", PhaseDeg(z), transcribed::Phase(Transcribed(z)), at);
    }
}

TEST(DifferentialTest, CoreGivesTheTranscribedBits) {
    std::vector<CoreRow> rows = WorkedRows();
    Draws draws(0x5EED0001);
    for (int i = 0; i < 100000; ++i) {
        rows.push_back(RandomRow(draws));
    }
    BitComparison compare;
    for (const CoreRow& row : rows) {
        CompareDesignAndResponse(row, compare);
        CompareComplexOperations(row, compare);
    }
    compare.ExpectNoMismatch();
    EXPECT_EQ(compare.Digest(), kCoreDigest) << std::hex << "digest 0x" << compare.Digest();
}

// A stored design and a sweep over it; the cells selector's text changes after every drawn
// point, drawn from textSeed.
struct SweepCase {
    std::string name;
    std::string typeText;
    double Fo;
    double R;
    double Fmax;
    double Passo;
    std::uint64_t textSeed;
};

std::vector<SweepCase> SweepCases() {
    std::vector<SweepCase> cases = {
        {"worked, 10 points", "Butterworth", 1000, 8, 5000, 500, 1},
        {"worked, 20 points", "Butterworth", 1000, 8, 5000, 250, 2},
        {"worked Chebyschev, 100 points", "Chebyschev", 1000, 8, 5000, 50, 3},
        {"down through f = 0", "Butterworth", 1000, 8, -2, -0.5, 4},
        {"no point below 1", "Butterworth", 1000, 8, 0.5, 1, 5},
        {"no point on a negative step", "Butterworth", 1000, 8, 5000, -10, 6},
        {"no phase without R", "Butterworth", 1000, 0, 5000, 250, 7},
    };
    Draws draws(0x5EED0002);
    for (int i = 0; i < 40; ++i) {
        SweepCase sweep;
        sweep.name = "random sweep " + std::to_string(i);
        sweep.typeText = draws.Pick(kTypeTexts);
        sweep.Fo = draws.Scaled(-5, 33);
        sweep.R = draws.Scaled(-8, 20);
        sweep.Passo = draws.Scaled(-10, 30);
        // 1 + Passo * n lies above 1 for an upward step and below it for a downward one.
        sweep.Fmax = 1 + sweep.Passo * draws.Between(0, 2500);
        sweep.textSeed = 100 + static_cast<std::uint64_t>(i);
        cases.push_back(sweep);
    }
    return cases;
}

FilterState ProducedState(const SweepCase& sweep) {
    FilterState state;
    state.Fo = sweep.Fo;
    state.R = sweep.R;
    state.Rt = TypeResistance(sweep.R, sweep.typeText);
    const Design design = DesignValues(sweep.Fo, state.Rt);
    state.L = design.L;
    state.C = design.C;
    state.Fmax = sweep.Fmax;
    state.Passo = sweep.Passo;
    return state;
}

transcribed::Design TranscribedDesign(const SweepCase& sweep) {
    const double Rt = transcribed::TypedResistance(sweep.R, sweep.typeText);
    return {sweep.R, transcribed::Inductance(sweep.Fo, Rt), transcribed::Capacitance(sweep.Fo, Rt),
            sweep.Fmax, sweep.Passo};
}

void CompareWalk(const SweepCase& sweep, BitComparison& compare) {
    std::vector<double> produced;
    FrequencySweep(sweep.Fmax, sweep.Passo, [&](double f) { produced.push_back(f); });
    const std::vector<double> walked = transcribed::Walk(sweep.Fmax, sweep.Passo);
    compare.Same("number of swept frequencies", static_cast<std::int64_t>(produced.size()),
                 static_cast<std::int64_t>(walked.size()), [&] { return sweep.name; });
    for (std::size_t i = 0; i < std::min(produced.size(), walked.size()); ++i) {
        compare.Same("swept frequency", produced[i], walked[i],
                     [&] { return sweep.name + ", frequency " + std::to_string(i); });
    }
}

void ComparePoints(const char* curve, const SweepCase& sweep, const RecordingSurface& surface,
                   const std::vector<std::int16_t>& storedCells,
                   const std::vector<transcribed::Point>& expected, BitComparison& compare) {
    const auto count = [&] { return std::string(curve) + ", " + sweep.name; };
    compare.Same("number of drawing calls", static_cast<std::int64_t>(surface.calls.size()),
                 static_cast<std::int64_t>(expected.size()), count);
    for (std::size_t i = 0; i < std::min(surface.calls.size(), expected.size()); ++i) {
        const RecordingSurface::Call& call = surface.calls[i];
        const auto at = [&] { return count() + ", point " + std::to_string(i); };
        compare.Same("kind of drawing call", static_cast<std::int64_t>(call.kind),
                     static_cast<std::int64_t>(RecordingSurface::Kind::Point), at);
        compare.Same("point x", call.x1, expected[i].x, at);
        compare.Same("point y", call.y1, expected[i].y, at);
        compare.Same("point colour", std::int64_t{call.colour}, std::int64_t{expected[i].colour},
                     at);
        compare.Same("Cells at the point", std::int64_t{storedCells[i]},
                     std::int64_t{expected[i].cells}, at);
    }
}

void CompareAmplitudeCurve(const SweepCase& sweep, BitComparison& compare) {
    Draws producedTexts(sweep.textSeed);
    FilterState state = ProducedState(sweep);
    std::string cellsText = producedTexts.Pick(kCellsTexts);
    RecordingSurface surface;
    std::vector<std::int16_t> storedCells;
    surface.afterPoint = [&](const RecordingSurface::Call&) {
        storedCells.push_back(state.Cells);
        cellsText = producedTexts.Pick(kCellsTexts);
    };
    AmplitudeSweep(state, surface, cellsText);

    Draws transcribedTexts(sweep.textSeed);
    const std::string firstText = transcribedTexts.Pick(kCellsTexts);
    const auto expected = transcribed::AmplitudeCurve(
        TranscribedDesign(sweep), firstText, [&] { return transcribedTexts.Pick(kCellsTexts); });
    ComparePoints("amplitude", sweep, surface, storedCells, expected, compare);
}

void ComparePhaseCurve(const SweepCase& sweep, BitComparison& compare) {
    const FilterState state = ProducedState(sweep);
    RecordingSurface surface;
    PhaseSweep(state, surface);
    const auto expected = transcribed::PhaseCurve(TranscribedDesign(sweep));
    const std::vector<std::int16_t> noCells(surface.calls.size(), 0);
    ComparePoints("phase", sweep, surface, noCells, expected, compare);
}

// The data table's numbers, read back; a field that does not read as a number is NaN.
std::vector<transcribed::TableRow> ReadTable(const std::string& text) {
    std::vector<transcribed::TableRow> rows;
    std::size_t line = text.find('\n') + 1; // after the header
    while (line < text.size()) {
        const std::size_t end = text.find('\n', line);
        std::array<double, 4> values{};
        const char* next = text.data() + line;
        const char* const stop = text.data() + (end == std::string::npos ? text.size() : end);
        for (double& value : values) {
            const auto [last, error] = std::from_chars(next, stop, value);
            value = error == std::errc{} ? value : std::nan("");
            next = last == stop ? stop : last + 1;
        }
        rows.push_back({values[0], values[1], values[2], values[3]});
        line = end == std::string::npos ? text.size() : end + 1;
    }
    return rows;
}

void CompareTable(const SweepCase& sweep, BitComparison& compare) {
    std::string text;
    const TableResult result = SweepTable(ProducedState(sweep), text);
    const auto name = [&] { return sweep.name; };
    compare.Same("data table result", static_cast<std::int64_t>(result),
                 static_cast<std::int64_t>(TableResult::Complete), name);
    const auto rows = ReadTable(text);
    const auto expected = transcribed::Table(TranscribedDesign(sweep));
    compare.Same("number of data table rows", static_cast<std::int64_t>(rows.size()),
                 static_cast<std::int64_t>(expected.size()), name);
    for (std::size_t i = 0; i < std::min(rows.size(), expected.size()); ++i) {
        const auto at = [&] { return sweep.name + ", row " + std::to_string(i); };
        compare.Same("data table f", rows[i].f, expected[i].f, at);
        compare.Same("data table level of one cell", rows[i].oneCell, expected[i].oneCell, at);
        compare.Same("data table level of two cells", rows[i].twoCells, expected[i].twoCells, at);
        compare.Same("data table phase", rows[i].phase, expected[i].phase, at);
    }
}

// The points on the chart are single-precision and hide a wrong last bit of a double; the data
// table's numbers read back exactly and show it.
TEST(DifferentialTest, SweepsGiveTheTranscribedPointsAndRows) {
    BitComparison compare;
    for (const SweepCase& sweep : SweepCases()) {
        CompareWalk(sweep, compare);
        CompareAmplitudeCurve(sweep, compare);
        ComparePhaseCurve(sweep, compare);
        CompareTable(sweep, compare);
    }
    compare.ExpectNoMismatch();
    EXPECT_EQ(compare.Digest(), kSweepDigest) << std::hex << "digest 0x" << compare.Digest();
}

} // namespace
} // namespace lchp
