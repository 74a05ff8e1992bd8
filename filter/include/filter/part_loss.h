#pragma once

#include <limits>

namespace lchp {

// How a part's quality factor sets its loss resistance at frequencies other than the one the Q
// is stated at.
enum class QLaw {
    // Q the same at every frequency: R = omega L / Q for an inductor, 1 / (omega C Q) for a
    // capacitor. The stated frequency plays no part.
    ConstantQ,
    // R fixed at its value at the stated frequency f_Q: omega_Q L / Q for an inductor,
    // 1 / (omega_Q C Q) for a capacitor; the Q seen at f is then Q f / f_Q for an inductor and
    // Q f_Q / f for a capacitor.
    ResistanceAtQFrequency,
};

// The quality factor of an ideal part: infinite, no loss.
inline constexpr double kIdealQ = std::numeric_limits<double>::infinity();

// The losses of a real inductor or capacitor, as a resistance in series with its ideal
// inductance or capacitance: the resistance its Q gives (see QLaw) plus a resistance that holds
// at every frequency. The default is the ideal part.
struct PartLoss {
    double q = kIdealQ; // quality factor, > 0; kIdealQ: no loss from a Q
    QLaw qLaw = QLaw::ConstantQ;
    double qFrequencyHz = 0; // Hz, where q is stated; read by ResistanceAtQFrequency only
    // ohm, >= 0, at every frequency and added to the Q's: an inductor's DC resistance, a
    // capacitor's ESR.
    double seriesR = 0;
};

// True when the part has no loss at all: an infinite Q and no series resistance.
inline bool IsIdeal(const PartLoss& loss) {
    return loss.q == kIdealQ && loss.seriesR == 0;
}

// The loss resistance (ohm) of an inductor (inductor true) or capacitor of value H or F at the
// angular frequency omega (rad/s), and its derivative with respect to omega (ohm s / rad).
// Meaningful for the values NetworkProblem accepts and omega > 0.
struct LossResistance {
    double ohm;
    double perOmega;
};
LossResistance LossResistanceAt(bool inductor, double value, const PartLoss& loss, double omega);

} // namespace lchp
