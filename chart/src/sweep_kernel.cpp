// The points of a sweep, eight at a time, written so that the compiler turns each loop over the
// lanes into vector instructions. This file is compiled once per instruction set, each time into
// its own namespace (LCHP_KERNEL_ISA), and uses nothing with external linkage but the C library:
// an inline function shared with other files could be linked in from a build for a wider set
// and fault on a machine without it.

#include "chart/sweep_kernel.h"

#include <cmath>

namespace lchp::kernel::LCHP_KERNEL_ISA {

namespace {

constexpr double kFloatMax = 3.40282346638528859811704183484516925440e+38;

struct Z {
    double re;
    double im;
};

// The complex operations of the filter core, term by term in the same order.
Z Sum(Z z1, Z z2) {
    return {z1.re + z2.re, z1.im + z2.im};
}

Z Product(Z z1, Z z2) {
    return {z1.re * z2.re - z1.im * z2.im, z1.re * z2.im + z1.im * z2.re};
}

Z Quotient(Z z1, Z z2) {
    const double a = z1.re;
    const double b = z1.im;
    const double c = z2.re;
    const double d = z2.im;
    return {(a * c + b * d) / (c * c + d * d), (c * b - a * d) / (c * c + d * d)};
}

Z Parallel(Z z1, Z z2) {
    const Z t = Product(z1, z2);
    const Z s = Sum(z1, z2);
    return {(t.re * s.re + t.im * s.im) / (s.re * s.re + s.im * s.im),
            (s.re * t.im - t.re * s.im) / (s.re * s.re + s.im * s.im)};
}

Z Response(double f, double R, double L, double C) {
    const double Xc = -1 / ((6.28 * f) * C);
    const double XL = (6.28 * f) * L;
    const Z Z1 = Parallel({0, XL}, {R, 0});
    const Z Z2 = Sum(Z1, {0, Xc});
    const Z Z3 = Parallel({0, XL}, Z2);
    Z Q = Quotient({R, 0}, Z3);
    Q = {Q.re + 1, Q.im};
    const Z A = Quotient({1, 0}, Q);
    const Z B = Quotient(Z1, Z2);
    return Product(A, B);
}

// Finite and within single precision: NaN and infinities fail the comparison. A builtin rather
// than the <cmath> overload, which is an inline function shared across files.
bool FitsFloat(double value) {
    return __builtin_fabs(value) <= kFloatMax;
}

// Kept out of line: inlined into a caller it can lose its vector form.
[[gnu::noinline]] void Responses(const SweepCell& cell, const double* __restrict f,
                                 double* __restrict re, double* __restrict im) {
    for (int i = 0; i < kLanes; ++i) {
        const Z H = Response(f[i], cell.R, cell.L, cell.C);
        re[i] = H.re;
        im[i] = H.im;
    }
}

// x from the frequency, y as given, and the point in single precision when it has a place there.
// Out of line for the same reason as Responses.
[[gnu::noinline]] void Place(const SweepCell& cell, const double* __restrict f,
                             const double* __restrict y, float* __restrict xOut,
                             float* __restrict yOut, std::uint8_t* __restrict drawnOut) {
    const double scale = 9200 / cell.Fmax;
    for (int i = 0; i < kLanes; ++i) {
        const double x = scale * f[i];
        const bool drawn = FitsFloat(x) && FitsFloat(y[i]);
        // Only a value that fits is narrowed: narrowing one that does not is undefined.
        xOut[i] = static_cast<float>(drawn ? x : 0.0);
        yOut[i] = static_cast<float>(drawn ? y[i] : 0.0);
        drawnOut[i] = drawn;
    }
}

void Place(const SweepCell& cell, const double* f, const double* y, PointBlock& block) {
    Place(cell, f, y, block.x, block.y, block.drawn);
}

} // namespace

void AmplitudeBlock(const SweepCell& cell, const double* f, const std::int16_t* cells,
                    PointBlock& block) {
    double re[kLanes];
    double im[kLanes];
    Responses(cell, f, re, im);
    double mag[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        mag[i] = __builtin_sqrt(re[i] * re[i] + im[i] * im[i]);
    }
    double logMag[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        logMag[i] = std::log(mag[i]);
    }
    double y[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        double dB = cells[i] == 2 ? (logMag[i] / std::log(10.0)) * 40 + 6
                                  : (logMag[i] / std::log(10.0)) * 20;
        dB = dB < -40 ? -40 : dB;
        y[i] = -160.0 * dB;
    }
    Place(cell, f, y, block);
}

void PhaseBlock(const SweepCell& cell, const double* f, PointBlock& block) {
    double re[kLanes];
    double im[kLanes];
    Responses(cell, f, re, im);
    double ratio[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        re[i] = re[i] == 0 && im[i] != 0 ? 0.00000001 : re[i];
        ratio[i] = im[i] / re[i];
    }
    double angle[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        angle[i] = std::atan(ratio[i]);
    }
    double y[kLanes];
    for (int i = 0; i < kLanes; ++i) {
        // The quadrant table: 180 on the left half-plane (an imaginary part that is a number),
        // 360 in the fourth quadrant, 0 elsewhere and for NaN.
        const bool left = re[i] < 0 && (im[i] == 0 || im[i] > 0 || im[i] < 0);
        const bool fourth = im[i] < 0 && re[i] > 0;
        const double offset = left ? 180 : fourth ? 360 : 0;
        const double phase = angle[i] * 57.2957 + offset;
        y[i] = 6400 - 16 * (360 - phase);
    }
    Place(cell, f, y, block);
}

} // namespace lchp::kernel::LCHP_KERNEL_ISA
