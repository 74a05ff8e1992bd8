#include "plain_loop.h"

#include <cmath>
#include <cstring>

namespace lchp::bench {

namespace {

struct Z {
    double re;
    double im;
};

inline Z Sum(Z a, Z b) {
    return {a.re + b.re, a.im + b.im};
}

inline Z Product(Z a, Z b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

inline Z Quotient(Z a, Z b) {
    const double d = b.re * b.re + b.im * b.im;
    return {(a.re * b.re + a.im * b.im) / d, (b.re * a.im - a.re * b.im) / d};
}

inline Z Parallel(Z a, Z b) {
    return Quotient(Product(a, b), Sum(a, b));
}

inline Z Response(double f, double R, double L, double C) {
    const double Xc = -1 / ((6.28 * f) * C);
    const double XL = (6.28 * f) * L;
    const Z Z1 = Parallel({0, XL}, {R, 0});
    const Z Z2 = Sum(Z1, {0, Xc});
    const Z Z3 = Parallel({0, XL}, Z2);
    Z Q = Quotient({R, 0}, Z3);
    Q.re += 1;
    return Product(Quotient({1, 0}, Q), Quotient(Z1, Z2));
}

inline int Cells(const char* text) {
    return std::strcmp(text, "Doppia-cellula") == 0 ? 2 : 1;
}

inline double Level(Z H, int cells) {
    const double mag = std::sqrt(H.re * H.re + H.im * H.im);
    double dB = cells == 2 ? (std::log(mag) / std::log(10.0)) * 40 + 6
                           : (std::log(mag) / std::log(10.0)) * 20;
    if (dB < -40) {
        dB = -40;
    }
    return dB;
}

inline double Phase(Z H) {
    double re = H.re;
    const double im = H.im;
    if (re == 0 && im != 0) {
        re = 0.00000001;
    }
    double offset = 0;
    if ((re < 0 && im == 0) || (im > 0 && re < 0) || (im < 0 && re < 0)) {
        offset = 180;
    } else if (im < 0 && re > 0) {
        offset = 360;
    }
    return std::atan(im / re) * 57.2957 + offset;
}

} // namespace

PlainTotals PlainAmplitudeLoop(double R, double L, double C, double Fmax, double Passo,
                               const char* cellsText) {
    PlainTotals totals;
    for (double f = 1; f <= Fmax; f += Passo) {
        const Z H = Response(f, R, L, C);
        totals.x += (9200 / Fmax) * f;
        totals.y += -160.0 * Level(H, Cells(cellsText));
        ++totals.points;
    }
    return totals;
}

PlainTotals PlainPhaseLoop(double R, double L, double C, double Fmax, double Passo) {
    PlainTotals totals;
    for (double f = 1; f <= Fmax; f += Passo) {
        const Z H = Response(f, R, L, C);
        totals.x += (9200 / Fmax) * f;
        totals.y += 6400 - 16 * (360 - Phase(H));
        ++totals.points;
    }
    return totals;
}

} // namespace lchp::bench
