#include "filter/complex.h"

namespace lchp {

Complex ComplexSum(Complex z1, Complex z2) {
    return {z1.re + z2.re, z1.im + z2.im};
}

Complex ComplexProduct(Complex z1, Complex z2) {
    return {z1.re * z2.re - z1.im * z2.im, z1.re * z2.im + z1.im * z2.re};
}

Complex ComplexQuotient(Complex z1, Complex z2) {
    const double a = z1.re;
    const double b = z1.im;
    const double c = z2.re;
    const double d = z2.im;
    // Squares as products: x * x is the correctly rounded square, which std::pow need not be.
    return {(a * c + b * d) / (c * c + d * d), (c * b - a * d) / (c * c + d * d)};
}

Complex ComplexParallel(Complex z1, Complex z2) {
    const Complex t = ComplexProduct(z1, z2);
    const Complex s = ComplexSum(z1, z2);
    return {(t.re * s.re + t.im * s.im) / (s.re * s.re + s.im * s.im),
            (s.re * t.im - t.re * s.im) / (s.re * s.re + s.im * s.im)};
}

} // namespace lchp
