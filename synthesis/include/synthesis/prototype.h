#pragma once

#include <optional>
#include <vector>

namespace lchp {

// The response a ladder is designed to: maximally flat or equal-ripple in the pass band.
enum class Approximation { Butterworth, Chebyshev };

// The pass-band ripples a Chebyshev design accepts, dB.
inline constexpr double kMinRippleDb = 0.001;
inline constexpr double kMaxRippleDb = 3;

// The highest order a design is made for.
inline constexpr int kMaxOrder = 20;

// epsilon^2 = 10^(rippleDb / 10) - 1 for a ripple in dB, without the cancellation of the
// subtraction for small ripples.
double RippleFactorSquared(double rippleDb);

// beta = ln coth(rippleDb / (40 log10 e)), the handbooks' parameter of the equal-ripple
// prototype, computed from the ripple rather than a rounded constant.
double ChebyshevBeta(double rippleDb);

// The load of the even-order equal-ripple prototype with a 1 ohm source and no mismatch loss at
// the ripple peaks: coth^2(beta / 4) ohm (1.9841 for 0.5 dB) when the last element is a series
// inductor, its inverse when it is a shunt capacitor.
double EvenOrderChebyshevLoad(double rippleDb);

// The normalised low-pass prototype ("g-values"): a 1 ohm source, then g1 a shunt capacitance
// (F), g2 a series inductance (H), alternating up to gN, then the load resistance loadR (ohm).
// The edge is 1 rad/s: the ripple edge for Chebyshev, the -3 dB point for Butterworth. |S21|^2 is
// K / (1 + epsilon^2 T_N^2(omega)) (Chebyshev) or K / (1 + omega^(2N)) (Butterworth), where K is
// what loadR allows: 4 loadR / (1 + loadR)^2, times (1 + epsilon^2) for even-order Chebyshev.
// Closed forms for any loadR (the general mismatched forms of the handbook recurrences).
// nullopt where no such ladder exists: order outside 1 to kMaxOrder, ripple outside
// kMinRippleDb to kMaxRippleDb (Chebyshev), loadR not finite and above 0, and for even orders a
// load above 1 ohm (Butterworth) or above 1 / EvenOrderChebyshevLoad (Chebyshev): an even ladder
// that starts with a shunt capacitor can only end on a lower resistance. Its dual (series
// inductor first, same g-values) ends on 1 / loadR.
std::optional<std::vector<double>> PrototypeValues(Approximation approximation, int order,
                                                   double rippleDb, double loadR);

} // namespace lchp
