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

// ((1 - r) / (1 + r))^2 = 1 - 4 r / (1 + r)^2: the power a resistive mismatch reflects.
double MismatchReflection(double loadR) {
    const double rho = (1 - loadR) / (1 + loadR);
    return rho * rho;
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
    const double reflection = MismatchReflection(loadR);
    // 1 - K, K being the transmission at the ripple peaks.
    double unmatched = reflection;
    if (order % 2 == 0) {
        unmatched = reflection * (1 + epsilonSquared) - epsilonSquared;
        if (unmatched < -kLimitTolerance * epsilonSquared) {
            return std::nullopt;
        }
        unmatched = std::max(unmatched, 0.0);
    }
    const double a = ChebyshevBeta(rippleDb) / (2 * order); // asinh(1 / epsilon) / N
    const double b = std::asinh(std::sqrt(unmatched / epsilonSquared)) / order;
    return Parameters{std::sinh(a), std::sinh(b),
                      2 * std::cosh((a + b) / 2) * std::sinh((a - b) / 2)};
}

Parameters ButterworthParameters(int order, double loadR) {
    // delta = (1 - K)^(1 / 2N), and 1 - delta from expm1 so a large mismatch keeps its digits.
    const double logRho = std::log(std::abs(1 - loadR) / (1 + loadR));
    if (!std::isfinite(logRho)) { // loadR = 1: no mismatch
        return {1, 0, 1};
    }
    const double delta = std::exp(logRho / order);
    return {1, delta, -std::expm1(logRho / order)};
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
