// The points of a sweep, a block at a time. This file is compiled once per instruction set, each
// time into its own namespace (LCHP_KERNEL_ISA), and uses nothing with external linkage but the C
// library: an inline function shared with other files could be linked in from a build for a wider
// set and fault on a machine without it. It is written with the compiler's generic vector types
// and no instruction of any one processor, so the same source builds on every architecture.
//
// A point costs twelve divisions (and a square root for the level) and one log or atan call. The
// divider and the rest of the core only work side by side when the instruction stream mixes them
// closely, so the points go through in groups of one register each, as in a pipeline: a group's
// response is cut into stages that each end in divisions, every stage works on another group, and
// the log or atan calls of a later group sit between the stages, so that the calls run while the
// divisions do.

#include "chart/sweep_kernel.h"

#include "chart/chart_surface.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace lchp::kernel::LCHP_KERNEL_ISA {

namespace {

constexpr double kFloatMax = 3.40282346638528859811704183484516925440e+38;

// The points of one group: one register of doubles, 256 bits with AVX and 128 elsewhere (SSE2,
// NEON); without a vector unit the compiler splits it into scalars, with the same bits. Wider
// groups leave too many log and atan calls between two groups' divisions for the processor to
// overlap them.
#ifdef __AVX__
constexpr int kGroup = 4;
#else
constexpr int kGroup = 2;
#endif
constexpr int kGroups = kLanes / kGroup;
// Whether what the chart needs of a pair's x is worked out right before its y is placed rather
// than with the pair's first stage, where it runs while the divider is busy: apart it is faster
// with AVX and slower without it, as measured on one processor.
#ifdef __AVX__
constexpr bool kXSideLate = false;
#else
constexpr bool kXSideLate = true;
#endif
// The call of a pipeline step (1 to 3) after which the step works out a group's level or phase:
// the fastest, as measured on one processor.
#ifdef __AVX__
constexpr int kLevelValueAfterCall = 2;
constexpr int kPhaseValueAfterCall = 1;
#else
constexpr int kLevelValueAfterCall = 1;
constexpr int kPhaseValueAfterCall = 3;
#endif
static_assert(kGroups % 2 == 0, "the groups are placed on the chart in pairs");
static_assert(kGroup <= 4, "the pipeline places one call after each of its four stages");

using Lanes = double __attribute__((vector_size(kGroup * sizeof(double))));
using Floats = float __attribute__((vector_size(kGroup * sizeof(float))));
using Mask = decltype(Lanes{} < Lanes{});        // all bits set in a lane that is true
using FloatMask = decltype(Floats{} < Floats{}); // the same, one lane of Floats wide
// Two groups side by side, in single precision or as 32-bit integers: the chart's coordinates
// and pixels are worked out a pair of groups at a time, which fills a register.
constexpr int kPair = 2 * kGroup;
using PairFloats = float __attribute__((vector_size(kPair * sizeof(float))));
using PairInts = std::int32_t __attribute__((vector_size(kPair * sizeof(std::int32_t))));
using PairMask = decltype(PairFloats{} < PairFloats{});

struct Z {
    Lanes re;
    Lanes im;
};

Lanes Load(const double* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void Store(double* p, Lanes v) {
    std::memcpy(p, &v, sizeof v);
}

void Store(float* p, PairFloats v) {
    std::memcpy(p, &v, sizeof v);
}

Lanes Splat(double value) {
    return Lanes{} + value;
}

constexpr auto kEachLane = std::make_index_sequence<kGroup>();

template <std::size_t... lane> Lanes SqrtOfEach(Lanes v, std::index_sequence<lane...>) {
    return Lanes{std::sqrt(v[lane])...};
}

// The square root of every lane: one vector instruction, since errno is not set.
Lanes Sqrt(Lanes v) {
    return SqrtOfEach(v, kEachLane);
}

using Words = std::uint64_t __attribute__((vector_size(kGroup * sizeof(std::uint64_t))));

template <std::size_t... lane> Words LaneBits(std::index_sequence<lane...>) {
    return Words{(std::uint64_t{1} << lane)...};
}

// Bit i + j set for each lane j of mask m, which is the group that starts at point i.
Words BitsAt(Mask m, int i) {
    return reinterpret_cast<Words>(m) & (LaneBits(kEachLane) << i);
}

// The bits of all lanes in one word.
std::uint64_t Word(Words bits) {
    std::uint64_t word = 0;
    for (int lane = 0; lane < kGroup; ++lane) {
        word |= bits[lane];
    }
    return word;
}

// Bit i set where lane i of the mask is.
std::uint64_t Bits(Mask m) {
    return Word(BitsAt(m, 0));
}

// The complex operations of the filter core, term by term in the same order, on every lane.
Z Sum(Z z1, Z z2) {
    return {z1.re + z2.re, z1.im + z2.im};
}

Z Product(Z z1, Z z2) {
    return {z1.re * z2.re - z1.im * z2.im, z1.re * z2.im + z1.im * z2.re};
}

Z Quotient(Z z1, Z z2) {
    const Lanes a = z1.re;
    const Lanes b = z1.im;
    const Lanes c = z2.re;
    const Lanes d = z2.im;
    return {(a * c + b * d) / (c * c + d * d), (c * b - a * d) / (c * c + d * d)};
}

Z Parallel(Z z1, Z z2) {
    const Z t = Product(z1, z2);
    const Z s = Sum(z1, z2);
    return {(t.re * s.re + t.im * s.im) / (s.re * s.re + s.im * s.im),
            (s.re * t.im - t.re * s.im) / (s.re * s.re + s.im * s.im)};
}

// What a group leaves for a later step of the pipeline is read within a few steps, so it is kept
// by point in rings that hold the last kRingGroups groups: point i at i % kRing.
constexpr int kRingGroups = 8;
constexpr int kRing = kRingGroups * kGroup;
static_assert((kRingGroups & (kRingGroups - 1)) == 0, "a ring's slot is masked");

// A group's response in stages, each a few divisions that wait for the stage before: the first
// three give Z1, Z2 and Q, the fourth the two quotients A and B whose product is H, and the last
// (Magnitudes or Tangents) what the curve needs of H. What a stage leaves for the next is kept
// here.
struct Stages {
    double XL[kRing];
    double Z1re[kRing];
    double Z1im[kRing];
    double Z2re[kRing];
    double Z2im[kRing];
    double Z3re[kRing];
    double Z3im[kRing];
    double Qre[kRing];
    double Qim[kRing];
    double Are[kRing];
    double Aim[kRing];
    double Bre[kRing];
    double Bim[kRing];
};

// The stages are inlined into the pipeline, so that their divisions stay between the calls.
// The first stage of the group that starts at point i, kept at r in the rings; the stages after it
// are handed r alone.
[[gnu::always_inline]] inline void FirstStage(const SweepCell& cell, const double* f,
                                              Stages& stages, int i, int r) {
    const Lanes zero{};
    const Lanes frequency = Load(f + i);
    const Lanes Xc = -1 / ((6.28 * frequency) * cell.C);
    const Lanes XL = (6.28 * frequency) * cell.L;
    const Z Z1 = Parallel({zero, XL}, {Splat(cell.R), zero});
    const Z Z2 = Sum(Z1, {zero, Xc});
    Store(stages.XL + r, XL);
    Store(stages.Z1re + r, Z1.re);
    Store(stages.Z1im + r, Z1.im);
    Store(stages.Z2re + r, Z2.re);
    Store(stages.Z2im + r, Z2.im);
}

[[gnu::always_inline]] inline void SecondStage(Stages& stages, int i) {
    const Z Z2{Load(stages.Z2re + i), Load(stages.Z2im + i)};
    const Z Z3 = Parallel({Lanes{}, Load(stages.XL + i)}, Z2);
    Store(stages.Z3re + i, Z3.re);
    Store(stages.Z3im + i, Z3.im);
}

[[gnu::always_inline]] inline void ThirdStage(const SweepCell& cell, Stages& stages, int i) {
    const Z Z3{Load(stages.Z3re + i), Load(stages.Z3im + i)};
    const Z Q = Quotient({Splat(cell.R), Lanes{}}, Z3);
    Store(stages.Qre + i, Q.re + 1);
    Store(stages.Qim + i, Q.im);
}

// The two quotients whose product is H.
struct Quotients {
    Z A;
    Z B;
};

[[gnu::always_inline]] inline Quotients FourthStage(const Stages& stages, int i) {
    const Z Z1{Load(stages.Z1re + i), Load(stages.Z1im + i)};
    const Z Z2{Load(stages.Z2re + i), Load(stages.Z2im + i)};
    const Z Q{Load(stages.Qre + i), Load(stages.Qim + i)};
    return {Quotient({Splat(1), Lanes{}}, Q), Quotient(Z1, Z2)};
}

[[gnu::always_inline]] inline void StoreQuotients(Stages& stages, Quotients q, int i) {
    Store(stages.Are + i, q.A.re);
    Store(stages.Aim + i, q.A.im);
    Store(stages.Bre + i, q.B.re);
    Store(stages.Bim + i, q.B.im);
}

[[gnu::always_inline]] inline Quotients LoadQuotients(const Stages& stages, int i) {
    return {{Load(stages.Are + i), Load(stages.Aim + i)},
            {Load(stages.Bre + i), Load(stages.Bim + i)}};
}

// |H| of the group that starts at point i.
[[gnu::always_inline]] inline void Magnitudes(Z H, double* mag, int i) {
    Store(mag + i, Sqrt(H.re * H.re + H.im * H.im));
}

// H of the group that starts at point i, its real part replaced by 1e-8 where it is 0 and the
// imaginary part is not, and the tangent im / re.
[[gnu::always_inline]] inline void Tangents(Z H, double* re, double* im, double* tangent, int i) {
    const Lanes real = H.re == 0 && H.im != 0 ? Splat(0.00000001) : H.re;
    Store(re + i, real);
    Store(im + i, H.im);
    Store(tangent + i, H.im / real);
}

// The pixels whose column and row are worked out, from 0 to 2^16 - 1.
constexpr float kPixelRange = 0x1p16f;

constexpr auto kEachPairLane = std::make_index_sequence<kPair>();

template <class Half, class Whole, std::size_t... lane>
Whole Joined(Half low, Half high, std::index_sequence<lane...>) {
    return __builtin_shufflevector(low, high, lane...);
}

// The lanes of low, then those of high.
PairFloats Join(Floats low, Floats high) {
    return Joined<Floats, PairFloats>(low, high, kEachPairLane);
}

template <std::size_t offset, std::size_t... lane>
FloatMask HalfOf(PairMask m, std::index_sequence<lane...>) {
    return __builtin_shufflevector(m, m, (offset + lane)...);
}

template <std::size_t... lane>
PairInts ShiftedIn(PairInts before, PairInts v, std::index_sequence<lane...>) {
    return __builtin_shufflevector(before, v, (kPair - 1 + lane)...);
}

// The lanes of v moved up by one, the last lane of before coming in at the bottom.
PairInts ShiftedIn(PairInts before, PairInts v) {
    return ShiftedIn(before, v, kEachPairLane);
}

// floor(v / 15) for v in [0, 15 * kPixelRange), without a division. It is floor(n / 15) for the
// whole twips n = floor(v), and n / 15 lies j / 15 above a whole number, j from 0 to 14: shifted
// by 1/30 it stays 1/30 clear of whole numbers, while n * (1/15) + 1/30 in single precision is
// less than 0.01 off below 2^16. Converting to an integer truncates, which is floor here.
PairInts PixelIndex(PairFloats v) {
    const PairFloats whole =
        __builtin_convertvector(__builtin_convertvector(v, PairInts), PairFloats);
    constexpr float twips = kTwipsPerPixel;
    return __builtin_convertvector(whole * (1 / twips) + 0.5f / twips, PairInts);
}

// Finite and within single precision: NaN and infinities fail the comparison.
Mask FitsFloat(Lanes v) {
    constexpr std::uint64_t kMagnitude = ~(std::uint64_t{1} << 63);
    return reinterpret_cast<Lanes>(reinterpret_cast<Words>(v) & kMagnitude) <= kFloatMax;
}

// v in single precision where drawn, NaN elsewhere: only a value that fits is narrowed, since
// narrowing one that does not is undefined, and the NaN fails every comparison made later.
Floats Narrow(Mask drawn, Lanes v) {
    return __builtin_convertvector(drawn ? v : Splat(std::numeric_limits<double>::quiet_NaN()),
                                   Floats);
}

// The points of a block per lane of a pair: lane j of the pairs stands for points j, j + kPair,
// j + 2 kPair ... and holds their bits in this order from bit 0 up.
constexpr int kPairs = kLanes / kPair;
static_assert(kPairs <= 32, "a lane holds a bit for each pair of the block");

// width bits set every period bits, from bit 0.
constexpr std::uint64_t Repeated(int width, int period) {
    std::uint64_t pattern = 0;
    for (int bit = 0; bit < 64; bit += period) {
        pattern |= ((std::uint64_t{1} << width) - 1) << bit;
    }
    return pattern;
}

// Bit p of each lane moved to bit p * kPair, in steps that each move the upper half of every run
// of bits that far: p below kPairs.
template <int half = kPairs / 2> Words Spread(Words v) {
    constexpr std::uint64_t kKept = Repeated(half, half * kPair);
    const Words step = (v | v << (half * (kPair - 1))) & kKept;
    if constexpr (half == 1) {
        return step;
    } else {
        return Spread<half / 2>(step);
    }
}

template <std::size_t offset, std::size_t... lane> Words LaneOffsets(std::index_sequence<lane...>) {
    return Words{(offset + lane)...};
}

// The block's word of bits, bit i for point i, from bits gathered lane by lane for the pairs.
std::uint64_t BlockWord(PairInts bits) {
    const Words low = __builtin_convertvector(HalfOf<0>(bits, kEachLane), Words);
    const Words high = __builtin_convertvector(HalfOf<kGroup>(bits, kEachLane), Words);
    return Word(Spread(low) << LaneOffsets<0>(kEachLane) | Spread(high)
                                                               << LaneOffsets<kGroup>(kEachLane));
}

// Places the points of consecutive blocks on the chart, a pair of groups at a time: x and y, each
// in single precision when the point has a place there, and whether the point may fall in another
// pixel than the one before it (for the first block's first point, the one whose pixel the first
// block holds). A point left of or above the chart, or very far beyond it, is given no pixel (-1)
// and always counts as new. What depends on x alone (XSide) may be worked out apart and earlier
// than the rest (Pair).
class Placing {
public:
    Placing(const SweepCell& cell, PointBlock* blocks)
        : scale_(9200 / cell.Fmax), blocks_(blocks), column_(PairInts{} + blocks->lastColumn),
          row_(PairInts{} + blocks->lastRow) {}

    Placing(const Placing&) = delete;
    Placing& operator=(const Placing&) = delete;

    // What depends on x alone: x in single precision (NaN where it does not fit) and the column
    // (-1 where x is off the chart).
    struct XSide {
        PairFloats xs;
        PairInts column;
    };

    // The XSide of the pair of groups that starts at point i, its frequencies at f + i; keep is
    // handed the x.
    template <class Kept> XSide XSideOf(const double* f, int i, const Kept& keep) const {
        const Lanes x0 = scale_ * Load(f + i);
        const Lanes x1 = scale_ * Load(f + i + kGroup);
        keep.X(i, x0);
        keep.X(i + kGroup, x1);
        const PairFloats xs = Join(Narrow(FitsFloat(x0), x0), Narrow(FitsFloat(x1), x1));
        const PairMask inChart = (xs >= 0) & (xs < kLimit);
        // Only a coordinate in range is converted to an integer.
        const PairInts column = inChart ? PixelIndex(inChart ? xs : PairFloats{}) : PairInts{} - 1;
        return {xs, column};
    }

    // The pair of groups that starts at point i, its y at y + r and what depends on its x in
    // side.
    void Pair(const double* y, int i, int r, XSide side) {
        PointBlock& block = blocks_[i / kLanes];
        const int at = i % kLanes;
        const PairFloats xs = side.xs;
        const Lanes y0 = Load(y + r);
        const Lanes y1 = Load(y + r + kGroup);
        const PairFloats ys = Join(Narrow(FitsFloat(y0), y0), Narrow(FitsFloat(y1), y1));
        // A coordinate that fits is a number once narrowed.
        const PairMask drawn = (xs == xs) & (ys == ys);
        Store(block.x + at, drawn ? xs : PairFloats{});
        Store(block.y + at, drawn ? ys : PairFloats{});
        const PairInts inColumn = side.column;
        const PairMask placed = (inColumn >= 0) & (ys >= 0) & (ys < kLimit);
        const PairInts column = placed ? inColumn : PairInts{} - 1;
        const PairInts row = placed ? PixelIndex(placed ? ys : PairFloats{}) : PairInts{} - 1;
        const PairMask samePixel =
            placed & (column == ShiftedIn(column_, column)) & (row == ShiftedIn(row_, row));
        column_ = column;
        row_ = row;
        drawn_ |= drawn & pairBit_;
        newPixel_ |= drawn & ~samePixel & pairBit_;
        pairBit_ += pairBit_;
        if (at + kPair == kLanes) {
            block.drawn = BlockWord(drawn_);
            block.newPixel = BlockWord(newPixel_);
            block.lastColumn = column_[kPair - 1];
            block.lastRow = row_[kPair - 1];
            drawn_ = PairInts{};
            newPixel_ = PairInts{};
            pairBit_ = PairInts{} + 1;
        }
    }

private:
    static constexpr float kLimit = kTwipsPerPixel * kPixelRange;
    double scale_;
    PointBlock* blocks_;
    PairInts column_;
    PairInts row_;
    // The drawn and newPixel bits of the block, gathered lane by lane for the pairs (see
    // kPairs): a word is made of them once per block rather than once per pair.
    PairInts drawn_{};
    PairInts newPixel_{};
    // The bit of the pair being placed.
    PairInts pairBit_ = PairInts{} + 1;
};

// The phase in degrees, from the atan of the tangent and the quadrant of H.
Lanes PhaseDegrees(const double* re, const double* im, Lanes angle, int i) {
    const Lanes real = Load(re + i);
    const Lanes imaginary = Load(im + i);
    // The quadrant table: 180 on the left half-plane (an imaginary part that is a number), 360 in
    // the fourth quadrant, 0 elsewhere and for NaN.
    const Mask left = real < 0 && (imaginary == 0 || imaginary > 0 || imaginary < 0);
    const Mask fourth = imaginary < 0 && real > 0;
    const Lanes offset = left ? Splat(180) : fourth ? Splat(360) : Lanes{};
    return angle * 57.2957 + offset;
}

Lanes PhaseY(Lanes phase) {
    return 6400 - 16 * (360 - phase);
}

// The level in dB, from the log of |H| and the cell counts, floored at -40.
Lanes LevelDb(const std::int16_t* cells, Lanes logMag) {
    using Counts = std::int16_t __attribute__((vector_size(kGroup * sizeof(std::int16_t))));
    Counts counts;
    std::memcpy(&counts, cells, sizeof counts);
    const Mask two = __builtin_convertvector(counts == 2, Mask);
    const Lanes decades = logMag / std::log(10.0);
    const Lanes dB = two ? decades * 40 + 6 : decades * 20;
    return dB < -40 ? Splat(-40) : dB;
}

Lanes LevelY(Lanes dB) {
    return -160.0 * dB;
}

// Where a drawing sweep's doubles go once narrowed: nowhere.
struct Discard {
    void Level(int /*i*/, Lanes /*value*/, Lanes /*y*/) const {}
    void X(int /*i*/, Lanes /*x*/) const {}
};

// Keeps the doubles of every point in consecutive ExactBlocks.
class Keep {
public:
    explicit Keep(ExactBlock* exact) : exact_(exact) {}
    void Level(int i, Lanes value, Lanes y) const {
        ExactBlock& exact = exact_[i / kLanes];
        Store(exact.value + i % kLanes, value);
        Store(exact.y + i % kLanes, y);
    }
    void X(int i, Lanes x) const { Store(exact_[i / kLanes].x + i % kLanes, x); }

private:
    ExactBlock* exact_;
};

// Where a step of the pipeline lies: while it fills (the step a constant), while every stage has
// a group (steady), or while it drains (the step's distance from the end a constant).
enum class Span { Fill, Steady, Drain };

// Runs the groups of consecutive blocks as one pipeline. Group g goes through the first stage of
// its response at step g, the second at g + 1, the third at g + 2 and the fourth at g + 3; the last
// one (finish: H and what the curve needs of it) follows in the same step, or at g + 4 when
// kFinishApart. Apart, the level's square root waits for the fourth stage's divisions a step away
// rather than behind them in the same step; the phase's tangent does as well without the step this
// adds to the pipeline. The C library is called for each of the group's points (call) a step after
// finish, so the calls of one step sit between the stages of other groups; the group's level or
// phase and y (value, then ToY) are worked out a step later still, after one of that step's calls
// (kValueAfterCall), when the calls' results are long in memory, and it is placed on the chart at
// the step after, after that step's last call, together with the group before it when it is the
// second of a pair; what the chart needs of the pair's x alone is worked out then too
// (kXSideLate), or with the first stage of its second group. One pipeline for all the blocks fills
// and drains once: while it does, the divider or the calls have little to overlap with. finish is
// handed H and the ring index of a group's first point, call the ring index of a point, value the
// index of a group's first point and its ring index; keep is handed each group's doubles.
template <Lanes (*ToY)(Lanes), bool kFinishApart, class Finish, class Call, class Value, class Kept>
void Pipeline(const SweepCell& cell, const double* f, PointBlock* blocks, int count, Finish finish,
              Call call, Value value, const Kept& keep) {
    constexpr int kFinish = kFinishApart ? 4 : 3;
    constexpr int kCall = kFinish + 1;
    constexpr int kValue = kCall + 1;
    constexpr int kPlace = kValue + 1;
    constexpr int kValueAfterCall = kFinishApart ? kLevelValueAfterCall : kPhaseValueAfterCall;
    static_assert(kGroups >= kPlace, "the pipeline fills before it drains");
    // A group's values are read at most three steps after they are kept; a pair's XSide is read
    // kPlace steps after it is worked out, and one is worked out every other step.
    static_assert(kRingGroups > 3 && kRingGroups > kPlace / 2,
                  "a ring keeps what is in it until it is read");
    const int groups = count * kGroups;
    // Whether group step - lag exists at a step in span, where drained is step - groups.
    const auto at = [](int step, int lag, Span span, int drained) {
        switch (span) {
        case Span::Fill:
            return step >= lag;
        case Span::Steady:
            return true;
        case Span::Drain:
            return drained < lag;
        }
        return false;
    };
    // The index of the first point of group step - lag.
    const auto first = [](int step, int lag) { return (step - lag) * kGroup; };
    // A copy the compiler knows no store reaches, so that what the stages work out of it alone
    // is worked out once.
    const SweepCell fixed = cell;
    Stages stages;
    double y[kRing];
    Placing placing(fixed, blocks);
    // The XSides of the last kRingGroups / 2 pairs, that of groups g and g + 1 (g even) at
    // g % kRingGroups / 2.
    Placing::XSide xSides[kRingGroups / 2];
    // odd is whether step is, slot the step modulo kRingGroups; span, odd, drained and slot are
    // constants wherever runStep is inlined.
    const auto runStep = [&](int step, Span span, bool odd, int drained, int slot)
        __attribute__((always_inline)) {
        const auto has = [&](int lag) { return at(step, lag, span, drained); };
        // The ring index of the first point of group step - lag.
        const auto ring = [&](int lag) { return ((slot - lag) & (kRingGroups - 1)) * kGroup; };
        // The XSide of the pair whose second group is group step - lag.
        const auto xSide = [&](int lag) -> Placing::XSide& {
            return xSides[((slot - lag) & (kRingGroups - 1)) / 2];
        };
        const auto valueStep = [&] {
            if (has(kValue)) {
                const int i = first(step, kValue);
                const int r = ring(kValue);
                const Lanes v = value(i, r);
                const Lanes yi = ToY(v);
                Store(y + r, yi);
                keep.Level(i, v, yi);
            }
        };
        const auto callLane = [&](int lane) {
            if (lane < kGroup && has(kCall)) {
                call(ring(kCall) + lane);
            }
        };
        if (has(0)) {
            FirstStage(fixed, f, stages, first(step, 0), ring(0));
            if (!kXSideLate && odd) {
                const int i = first(step, 0) - kGroup;
                xSide(0) = placing.XSideOf(f, i, keep);
            }
        }
        callLane(0);
        if (has(1)) {
            SecondStage(stages, ring(1));
        }
        if (kFinishApart && has(kFinish)) {
            const Quotients q = LoadQuotients(stages, ring(kFinish));
            finish(Product(q.A, q.B), ring(kFinish));
        }
        callLane(1);
        if (kValueAfterCall == 1) {
            valueStep();
        }
        if (has(2)) {
            ThirdStage(fixed, stages, ring(2));
        }
        callLane(2);
        if (kValueAfterCall == 2) {
            valueStep();
        }
        if (has(3)) {
            const Quotients q = FourthStage(stages, ring(3));
            if constexpr (kFinishApart) {
                StoreQuotients(stages, q, ring(3));
            } else {
                finish(Product(q.A, q.B), ring(3));
            }
        }
        callLane(3);
        if (kValueAfterCall == 3) {
            valueStep();
        }
        // A pair of groups is placed once its second group has its y.
        if (has(kPlace) && odd != (kPlace % 2 == 1)) {
            const int i = first(step, kPlace) - kGroup;
            placing.Pair(y, i, ring(kPlace + 1),
                         kXSideLate ? placing.XSideOf(f, i, keep) : xSide(kPlace));
        }
    };
    // The steps laid out one by one where the pipeline fills and drains, and kUnroll at a time in
    // a loop in between, so that none tests which stages have a group or which of a pair it is.
    // Two at a time is the fastest but for the phase with 128-bit vectors, where it is a whole turn
    // of the rings, as measured on one processor.
    constexpr int kUnroll = !kFinishApart && kGroup == 2 ? kRingGroups : 2;
    static_assert(kGroups % kRingGroups == 0, "a block's first group has slot 0");
    constexpr int kSlots = kRingGroups - 1;
#pragma GCC unroll 16
    for (int step = 0; step < kPlace; ++step) {
        runStep(step, Span::Fill, step % 2 == 1, 0, step & kSlots);
    }
    const int steadyEnd = kPlace + (groups - kPlace) / kUnroll * kUnroll;
    for (int step = kPlace; step < steadyEnd; step += kUnroll) {
#pragma GCC unroll 8
        for (int k = 0; k < kUnroll; ++k) {
            // With a whole turn of the rings per loop, each step's slot is a constant.
            const int slot =
                kUnroll % kRingGroups == 0 ? (kPlace + k) & kSlots : (step + k) & kSlots;
            runStep(step + k, Span::Steady, (kPlace + k) % 2 == 1, 0, slot);
        }
    }
    // groups is a multiple of kRingGroups: a drained step's slot and whether it is odd are those
    // of step - groups.
    constexpr int kDrainFrom = -((kUnroll - kPlace % kUnroll) % kUnroll);
#pragma GCC unroll 16
    for (int drained = kDrainFrom; drained < kPlace; ++drained) {
        const int step = groups + drained;
        runStep(step, drained < 0 ? Span::Steady : Span::Drain, (drained & 1) != 0, drained,
                drained & kSlots);
    }
}

template <class Kept>
void Amplitudes(const SweepCell& cell, const double* f, const std::int16_t* cells,
                PointBlock* blocks, int count, const Kept& keep) {
    double mag[kRing];
    double logMag[kRing];
    Pipeline<LevelY, true>(
        cell, f, blocks, count, [&](Z H, int r) { Magnitudes(H, mag, r); },
        [&](int j) { logMag[j] = std::log(mag[j]); },
        [&](int i, int r) { return LevelDb(cells + i, Load(logMag + r)); }, keep);
}

template <class Kept>
void Phases(const SweepCell& cell, const double* f, PointBlock* blocks, int count,
            const Kept& keep) {
    double re[kRing];
    double im[kRing];
    double tangent[kRing];
    double angle[kRing];
    Pipeline<PhaseY, false>(
        cell, f, blocks, count, [&](Z H, int r) { Tangents(H, re, im, tangent, r); },
        [&](int j) { angle[j] = std::atan(tangent[j]); },
        [&](int /*i*/, int r) { return PhaseDegrees(re, im, Load(angle + r), r); }, keep);
}

} // namespace

// count is at most kBlocksAtOnce.
void AmplitudeBlocks(const SweepCell& cell, const double* f, const std::int16_t* cells,
                     PointBlock* blocks, std::size_t count) {
    Amplitudes(cell, f, cells, blocks, static_cast<int>(count), Discard{});
}

void AmplitudeExact(const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block, ExactBlock& exact) {
    Amplitudes(cell, f, cells, &block, 1, Keep(&exact));
}

void PhaseBlocks(const SweepCell& cell, const double* f, PointBlock* blocks, std::size_t count) {
    Phases(cell, f, blocks, static_cast<int>(count), Discard{});
}

void PhaseExact(const SweepCell& cell, const double* f, PointBlock& block, ExactBlock& exact) {
    Phases(cell, f, &block, 1, Keep(&exact));
}

std::size_t StraightRun(const WalkLine& line, double* out, std::size_t capacity, double& next) {
    Lanes lane;
    for (int i = 0; i < kGroup; ++i) {
        lane[i] = i;
    }
    const bool upward = line.Passo > 0;
    const std::uint64_t all = (std::uint64_t{1} << kGroup) - 1;
    std::size_t done = 0;
    while (done < capacity) {
        const Lanes k = static_cast<double>(done) + lane;
        const Lanes g = line.f + k * line.step;
        const Lanes after = line.f + (k + 1) * line.step;
        const Mask included = upward ? g <= line.Fmax : g >= line.Fmax;
        const Mask follows = included & (g + line.Passo == after) & (after != g);
        std::memcpy(out + done, &g, sizeof g);
        const std::uint64_t bits = Bits(follows);
        const std::size_t lanes = capacity - done < kGroup ? capacity - done : kGroup;
        if (bits != all) {
            const auto first = static_cast<std::size_t>(__builtin_ctzll(~bits));
            if (first < lanes) {
                next = g[first];
                return done + first;
            }
        }
        done += lanes;
    }
    next = line.f + static_cast<double>(done) * line.step;
    return done;
}

} // namespace lchp::kernel::LCHP_KERNEL_ISA
