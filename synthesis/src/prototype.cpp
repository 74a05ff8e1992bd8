#include "synthesis/prototype.h"

#include <cmath>
#include <numbers>

namespace lchp {

namespace {

// A load this close to the even-order limit is taken as the limit itself: the difference is
// rounding, not a mismatch a ladder could show.
constexpr double kLimitTolerance = 1e-12;

bool ValidRequest(Approximation approximation, int order, double rippleDb, double loadR) {
    const bool rippleOk = approximation == Approximation::Butterworth ||
                          (rippleDb >= kMinRippleDb && rippleDb <= kMaxRippleDb);
    return order >= 1 && order <= kMaxOrder && rippleOk && std::isfinite(loadR) && loadR > 0;
}

// The transmission K at the pass band's peaks and the reflection 1 - K there, each computed
// directly so that neither loses its digits to the other at a large or a small mismatch.
struct Peak {
    double transmission; // K
    double reflection;   // 1 - K
};

// K = 4 r / (1 + r)^2 and 1 - K = ((1 - r) / (1 + r))^2, taken with m = min(r, 1 / r).
Peak MismatchPeak(double loadR) {
    const double m = loadR < 1 ? loadR : 1 / loadR;
    const double rho = (1 - m) / (1 + m);
    return {4 * m / ((1 + m) * (1 + m)), rho * rho};
}

// The two parameters of the recurrences: x for the response itself, y for the mismatch it has
// to take up (0 without one). Butterworth comes out scaled to x = 1.
struct Parameters {
    double x;
    double y;
    double xMinusY; // x - y without its cancellation
};

std::optional<Parameters> ChebyshevParameters(int order, double rippleDb, double loadR) {
    const double epsilonSquared = RippleFactorSquared(rippleDb);
    Peak peak = MismatchPeak(loadR);
    if (order % 2 == 0) {
        // The even response's peaks stand 1 + epsilon^2 above its value as f grows.
        peak.reflection = peak.reflection * (1 + epsilonSquared) - epsilonSquared;
        if (peak.reflection < -kLimitTolerance * epsilonSquared) {
            return std::nullopt;
        }
        peak.reflection = std::max(peak.reflection, 0.0);
        peak.transmission = std::min(peak.transmission * (1 + epsilonSquared), 1.0);
    }
    // a = asinh(u) / N with u = 1 / epsilon, b = asinh(v) / N with v = sqrt(1 - K) / epsilon.
    // a - b from asinh(u) - asinh(v) = asinh((u - v)(u + v) / (u sqrt(1 + v^2) + v sqrt(1 + u^2)))
    // and u - v = K / ((1 + sqrt(1 - K)) epsilon), free of the cancellation of u - v itself.
    const double epsilon = std::sqrt(epsilonSquared);
    const double root = std::sqrt(peak.reflection);
    const double u = 1 / epsilon;
    const double v = root / epsilon;
    const double uMinusV = peak.transmission / ((1 + root) * epsilon);
    const double difference =
        std::asinh(uMinusV * (u + v) / (u * std::sqrt(1 + v * v) + v * std::sqrt(1 + u * u)));
    const double a = ChebyshevBeta(rippleDb) / (2 * order); // asinh(1 / epsilon) / N
    const double b = std::asinh(v) / order;
    return Parameters{std::sinh(a), std::sinh(b),
                      2 * std::cosh((a + b) / 2) * std::sinh(difference / (2 * order))};
}

Parameters ButterworthParameters(int order, double loadR) {
    // y = delta = (1 - K)^(1 / 2N), and x - y = 1 - delta from expm1 and log1p, so that neither a
    // large nor a small mismatch loses digits. No mismatch gives delta = 0.
    const Peak peak = MismatchPeak(loadR);
    const double logReflection =
        peak.transmission < 0.5 ? std::log1p(-peak.transmission) : std::log(peak.reflection);
    const double exponent = logReflection / (2 * order);
    return {1, std::exp(exponent), -std::expm1(exponent)};
}

} // namespace

double RippleFactorSquared(double rippleDb) {
    return std::expm1(rippleDb * std::numbers::ln10 / 10);
}

double ChebyshevBeta(double rippleDb) {
    // rippleDb / (40 log10 e) = rippleDb ln 10 / 40.
    return std::log(1 / std::tanh(rippleDb * std::numbers::ln10 / 40));
}

double EvenOrderChebyshevLoad(double rippleDb) {
    const double coth = 1 / std::tanh(ChebyshevBeta(rippleDb) / 4);
    return coth * coth;
}

std::optional<std::vector<double>> PrototypeValues(Approximation approximation, int order,
                                                   double rippleDb, double loadR) {
    if (!ValidRequest(approximation, order, rippleDb, loadR)) {
        return std::nullopt;
    }
    const bool even = order % 2 == 0;
    if (even && loadR > 1) {
        return std::nullopt;
    }
    const bool chebyshev = approximation == Approximation::Chebyshev;
    Parameters p{};
    if (chebyshev) {
        const std::optional<Parameters> parameters = ChebyshevParameters(order, rippleDb, loadR);
        if (!parameters) {
            return std::nullopt;
        }
        p = *parameters;
    } else {
        p = ButterworthParameters(order, loadR);
    }
    // An odd ladder ending on a higher resistance takes up the mismatch with the other sign of y.
    const bool higherLoad = !even && loadR > 1;
    const double pi = std::numbers::pi;
    const auto a = [&](int k) { return std::sin((2 * k - 1) * pi / (2 * order)); };
    std::vector<double> g(static_cast<std::size_t>(order));
    g[0] = 2 * a(1) / (higherLoad ? p.x + p.y : p.xMinusY);
    for (int k = 1; k < order; ++k) {
        // x^2 + y^2 -+ 2 x y cos(theta) as (x - y)^2 plus a positive term: no digits cancel.
        const double theta = k * pi / order;
        const double half = higherLoad ? std::cos(theta / 2) : std::sin(theta / 2);
        double d = p.xMinusY * p.xMinusY + 4 * p.x * p.y * half * half;
        if (chebyshev) {
            d += std::sin(theta) * std::sin(theta);
        }
        const auto index = static_cast<std::size_t>(k);
        g[index] = 4 * a(k) * a(k + 1) / (d * g[index - 1]);
    }
    return g;
}

} // namespace lchp
