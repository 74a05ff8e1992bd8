#pragma once

// The filter's formulas written out once more, step by step and in their order of evaluation,
// without using the filter or chart libraries, so that a test can hold the two against each other
// bit for bit. Keep it plain: it is only worth something while it stays independent.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace transcribed {

struct Z {
    double re;
    double im;
};

inline Z Sum(Z p, Z q) {
    return {p.re + q.re, p.im + q.im};
}

inline Z Product(Z p, Z q) {
    return {p.re * q.re - p.im * q.im, p.re * q.im + p.im * q.re};
}

inline Z Quotient(Z p, Z q) {
    const double re = (p.re * q.re + p.im * q.im) / (q.re * q.re + q.im * q.im);
    const double im = (q.re * p.im - p.re * q.im) / (q.re * q.re + q.im * q.im);
    return {re, im};
}

inline Z Parallel(Z p, Z q) {
    const Z t = {p.re * q.re - p.im * q.im, p.re * q.im + p.im * q.re};
    const Z s = {p.re + q.re, p.im + q.im};
    const double re = (t.re * s.re + t.im * s.im) / (s.re * s.re + s.im * s.im);
    const double im = (s.re * t.im - t.re * s.im) / (s.re * s.re + s.im * s.im);
    return {re, im};
}

inline double TypedResistance(double R, const std::string& typeText) {
    double Rt = R;
    if (typeText == "Butterworth") {
        Rt = R;
    }
    if (typeText == "Chebyschev") {
        Rt = R / 2;
    }
    return Rt;
}

inline std::int16_t Cells(const std::string& cellsText) {
    std::int16_t cells = 1;
    if (cellsText == "Singola-cellula") {
        cells = 1;
    }
    if (cellsText == "Doppia-cellula") {
        cells = 2;
    }
    return cells;
}

inline double Inductance(double Fo, double Rt) {
    return Rt / ((2 * 3.14) * Fo);
}

inline double Capacitance(double Fo, double Rt) {
    return 1 / (((2 * 6.28) * Fo) * Rt);
}

inline Z Response(double f, double R, double L, double C) {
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

inline double Level(Z H, std::int16_t cells) {
    const double mag = std::sqrt(H.re * H.re + H.im * H.im);
    double dB = 0;
    if (cells == 1) {
        dB = (std::log(mag) / std::log(10.0)) * 20;
    }
    if (cells == 2) {
        dB = (std::log(mag) / std::log(10.0)) * 40 + 6;
    }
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
    double quadrantOffset = 0;
    if (re > 0 && im == 0) {
        quadrantOffset = 0;
    } else if (re < 0 && im == 0) {
        quadrantOffset = 180;
    } else if (im > 0 && re > 0) {
        quadrantOffset = 0;
    } else if (im > 0 && re < 0) {
        quadrantOffset = 180;
    } else if (im < 0 && re < 0) {
        quadrantOffset = 180;
    } else if (im < 0 && re > 0) {
        quadrantOffset = 360;
    }
    return std::atan(im / re) * 57.2957 + quadrantOffset;
}

inline double X(double f, double Fmax) {
    const double twipsPerHertz = 9200 / Fmax;
    return twipsPerHertz * f;
}

inline double LevelToY(double dB) {
    const float twipsPerDb = -6400.0F / 40.0F;
    return static_cast<double>(twipsPerDb) * dB;
}

inline double PhaseToY(double phase) {
    return 6400 - 16 * (360 - phase);
}

// f = 1, then f + Passo again and again while f is on this side of Fmax. The walk also ends once
// adding the step leaves f where it was, since it would only repeat that point.
inline std::vector<double> Walk(double Fmax, double Passo) {
    std::vector<double> frequencies;
    double f = 1;
    while ((Passo > 0 && f <= Fmax) || (Passo < 0 && f >= Fmax)) {
        frequencies.push_back(f);
        if (f + Passo == f) {
            break;
        }
        f = f + Passo;
    }
    return frequencies;
}

struct Point {
    float x;
    float y;
    std::uint32_t colour;
    std::int16_t cells; // the stored cell count when the point was drawn; 0 on phase points
};

// A point is drawn only where both coordinates have a finite single-precision value.
inline bool Drawable(double v) {
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max();
}

struct Design {
    double R;
    double L;
    double C;
    double Fmax;
    double Passo;
};

// The blue curve. cellsText is read at every point; nextText gives the text that the selector holds
// after each drawn point.
inline std::vector<Point> AmplitudeCurve(const Design& d, std::string cellsText,
                                         const std::function<std::string()>& nextText) {
    std::vector<Point> points;
    for (const double f : Walk(d.Fmax, d.Passo)) {
        const Z H = Response(f, d.R, d.L, d.C);
        const std::int16_t cells = Cells(cellsText);
        const double x = X(f, d.Fmax);
        const double y = LevelToY(Level(H, cells));
        if (Drawable(x) && Drawable(y)) {
            points.push_back({static_cast<float>(x), static_cast<float>(y), 0xFF0000, cells});
            cellsText = nextText();
        }
    }
    return points;
}

// The red curve, none without a resistance, a maximum frequency or a step.
inline std::vector<Point> PhaseCurve(const Design& d) {
    std::vector<Point> points;
    if (d.R == 0 || d.Fmax == 0 || d.Passo == 0) {
        return points;
    }
    for (const double f : Walk(d.Fmax, d.Passo)) {
        const double x = X(f, d.Fmax);
        const double y = PhaseToY(Phase(Response(f, d.R, d.L, d.C)));
        if (Drawable(x) && Drawable(y)) {
            points.push_back({static_cast<float>(x), static_cast<float>(y), 0x0000FF, 0});
        }
    }
    return points;
}

struct TableRow {
    double f;
    double oneCell;
    double twoCells;
    double phase;
};

// The rows of the data table: every swept frequency where level and phase are finite; none
// without a resistance, a maximum frequency or a step.
inline std::vector<TableRow> Table(const Design& d) {
    std::vector<TableRow> rows;
    if (d.R == 0 || d.Fmax == 0 || d.Passo == 0) {
        return rows;
    }
    for (const double f : Walk(d.Fmax, d.Passo)) {
        const Z H = Response(f, d.R, d.L, d.C);
        const TableRow row = {f, Level(H, 1), Level(H, 2), Phase(H)};
        if (std::isfinite(row.oneCell) && std::isfinite(row.twoCells) && std::isfinite(row.phase)) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace transcribed
