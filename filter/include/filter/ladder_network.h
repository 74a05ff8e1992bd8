#pragma once

#include "filter/part_loss.h"

#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lchp {

// What a ladder element is made of.
enum class ElementKind { Inductor, Capacitor };

// Where a ladder element stands: across the line (to ground) or in series with it.
enum class Placement { Shunt, Series };

// One reactive element of a ladder: an inductance in H or a capacitance in F, ideal unless its
// loss says otherwise.
struct LadderElement {
    ElementKind kind = ElementKind::Inductor;
    Placement placement = Placement::Shunt;
    double value = 0; // H for an inductor, F for a capacitor
    PartLoss loss;    // the resistance in series with the ideal part; ideal by default

    LadderElement() = default;
    // Written {kind, placement, value} for an ideal element.
    LadderElement(ElementKind kind, Placement placement, double value, PartLoss loss = {})
        : kind(kind), placement(placement), value(value), loss(loss) {}
};

// Any ladder of shunt and series inductors and capacitors between a source resistance and a load
// resistance. elements runs from the source side to the load side; two shunt elements in a row
// stand in parallel, two series elements in a row in series.
struct LadderNetwork {
    double sourceR = 0; // ohm
    double loadR = 0;   // ohm
    std::vector<LadderElement> elements;
};

// What the functions below accept: source and load resistances finite and above 0, every element
// value finite and above 0, every loss sound (a Q above 0, infinite for none; with
// ResistanceAtQFrequency a finite Q frequency above 0; a finite series resistance, 0 or above),
// and f finite and above 0. The frequency is turned into omega = 2 pi f with pi exact. Anything
// else gives NaN results. A network of ideal elements is lossless; with losses it stays passive.

// True when every element is ideal (see IsIdeal).
bool IsLossless(const LadderNetwork& network);

// The network with every element's loss taken away: the ideal parts of the same values.
LadderNetwork IdealNetwork(LadderNetwork network);

// An Italian sentence naming the first thing that keeps the network from being evaluated, for the
// user: "La resistenza di carico deve essere un numero finito maggiore di zero.", "Il valore di
// C4 deve essere un numero finito maggiore di zero.", "Il Q di L1 deve essere un numero maggiore
// di zero."; nullopt when the network is sound.
std::optional<std::string> NetworkProblem(const LadderNetwork& network);

// Power-wave scattering parameters of the network at f (Hz) with the port reference
// resistances sourceR (port 1) and loadR (port 2); exact pi. Non-finite parts where not computable.
// s21 is the transducer gain's amplitude: 2 sqrt(sourceR / loadR) V_load / V_source, so 1 in a
// lossless matched pass band; s12 equals s21 (the ladder is reciprocal). s11 and s22 come from the
// impedance seen at each port: in a well matched pass band they are differences of nearly equal
// numbers, exact to about 1e-15 absolute, not relative. Deep in the stop band s21 may underflow to
// 0; NetworkSampleAt gives its level there.
struct Scattering {
    std::complex<double> s11, s21, s12, s22;
};
Scattering ScatteringAt(const LadderNetwork& network, double f);

// Input impedance seen from the source at f (load connected), ohm. Non-finite parts where not
// computable or where it overflows.
std::complex<double> InputImpedance(const LadderNetwork& network, double f);

// Designators "L1", "C2", ... numbered along the ladder from the source (one counter per ladder
// position, as schematics do: L1 C2 L3 ...), for tables, netlists and files. An empty string for
// an index past the last element.
std::string Designator(const LadderNetwork& network, std::size_t index);

// V_load / V_source at f (Hz), V_source being the source's open-circuit voltage.
std::complex<double> VoltageTransfer(const LadderNetwork& network, double f);

// One point of the network's response. Each field is NaN where it cannot be computed.
struct NetworkSample {
    double f;          // Hz
    double s21Db;      // 20 log10 |S21|, dB: 0 in a lossless matched pass band
    double phaseDeg;   // phase of S21 (and of V_load / V_source), degrees, continuous
    double groupDelay; // -d(phase) / d(omega), seconds
    double s11Db;      // 20 log10 |S11|, dB, <= 0: the return loss is its negative
    double vswr;       // (1 + |S11|) / (1 - |S11|), >= 1
    double zinOhm;     // |input impedance|, ohm
    double zinDeg;     // angle of the input impedance, degrees, -90 to 90
};

// The response at f (Hz), as LadderSampleAt computes the classic circuit's.
// s21Db: the sum of 20 log10 of each section's voltage ratio plus 20 log10 (2 sqrt(sourceR /
// loadR)), so it neither underflows nor overflows deep in the stop band.
// phaseDeg: the sum of the principal phases of the section ratios. A series element's ratio stays
// in one half-plane (upper for a capacitor, lower for an inductor) for a passive ladder, so the
// sum is the continuous phase at every f on its own, with no unwrapping: for a high-pass ladder
// (shunt L, series C) 0 as f grows and 90 degrees per element towards f = 0.
// groupDelay: analytic (forward-mode derivative through the same walk), rounding error only.
// s11Db: from the input impedance; see ScatteringAt for its accuracy in a matched pass band.
// vswr: where |S11| > 1/2 in a lossless ladder it comes from (1 + |S11|)^2 / |S21|^2, which keeps
// its digits deep in the stop band; with losses that identity does not hold and it comes from
// |S11| alone. NaN where it exceeds the double range.
NetworkSample NetworkSampleAt(const LadderNetwork& network, double f);

// NetworkSampleAt for each frequency (Hz), in the given order; each sample stands on its own.
std::vector<NetworkSample> NetworkCurve(const LadderNetwork& network,
                                        std::span<const double> frequencies);

} // namespace lchp
