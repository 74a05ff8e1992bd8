#pragma once

namespace lchp {

// A complex number as a plain pair of doubles. The operations below are written out term by term
// on purpose: std::complex divides by another algorithm and would change the last bits.
struct Complex {
    double re = 0;
    double im = 0;
};

// Inline: a sweep calls them for every point, and a call that passes each Complex in two halves
// and reads it back whole costs more than the arithmetic.

inline Complex ComplexSum(Complex z1, Complex z2) {
    return {z1.re + z2.re, z1.im + z2.im};
}

inline Complex ComplexProduct(Complex z1, Complex z2) {
    return {z1.re * z2.re - z1.im * z2.im, z1.re * z2.im + z1.im * z2.re};
}

// z1 / z2. A zero divisor gives inf or NaN parts (IEEE, no trap).
inline Complex ComplexQuotient(Complex z1, Complex z2) {
    const double a = z1.re;
    const double b = z1.im;
    const double c = z2.re;
    const double d = z2.im;
    // Squares as products: x * x is the correctly rounded square, which std::pow need not be.
    return {(a * c + b * d) / (c * c + d * d), (c * b - a * d) / (c * c + d * d)};
}

// z1 * z2 / (z1 + z2): two impedances in parallel. z1 + z2 = 0 gives inf or NaN parts.
inline Complex ComplexParallel(Complex z1, Complex z2) {
    const Complex t = ComplexProduct(z1, z2);
    const Complex s = ComplexSum(z1, z2);
    return {(t.re * s.re + t.im * s.im) / (s.re * s.re + s.im * s.im),
            (s.re * t.im - t.re * s.im) / (s.re * s.re + s.im * s.im)};
}

} // namespace lchp
