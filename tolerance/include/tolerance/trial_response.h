#pragma once

#include "filter/ladder_network.h"

#include <span>
#include <vector>

namespace lchp {

// The S21 and S11 levels of one ladder after another at a fixed set of frequencies: what a
// tolerance run needs of each trial, at a fraction of NetworkSampleAt's cost. The ladder is
// walked from the load with the node voltage and the current into what lies behind (V = 1,
// I = 1 / RL at the load; a shunt element adds Y V to I, a series one Z I to V), which takes no
// complex division; then S21 = 2 sqrt(RS / RL) / (V + RS I) and S11 = (V - RS I) / (V + RS I).
// Agrees with NetworkSampleAt within about 1e-12 dB where the level is above -200 dB.
class TrialResponse {
public:
    // The frequencies (Hz, finite and above 0) every later call evaluates at.
    explicit TrialResponse(std::span<const double> frequencies);

    std::size_t size() const { return omega_.size(); }

    // 20 log10 |S21| and 20 log10 |S11| (dB) of the network at each frequency, into s21Db and
    // s11Db (each of size()). The network must be sound (NetworkProblem gives nullopt). S11 below
    // kS11FloorDb, a perfect match included, is given as kS11FloorDb; a level that overflows the
    // walk comes from NetworkSampleAt instead.
    void Evaluate(const LadderNetwork& network, std::span<double> s21Db, std::span<double> s11Db);

    static constexpr double kS11FloorDb = -300;

private:
    // One element in walk order (from the load), ready for any omega: its impedance (series) or
    // admittance (shunt) is j sign coefficient omega^(+-1) when ideal; with losses, its impedance
    // is R + jX, R = resistance + resistancePerOmega omega^(+-1).
    struct Part {
        bool series;
        bool ideal;
        bool timesOmega; // the reactive term grows with omega (jwL, jwC), else with 1 / omega
        double sign;
        double coefficient;     // L, C, 1 / L or 1 / C as the immittance needs
        double resistance;      // ohm, at every frequency
        double resistanceSlope; // ohm per omega (inductor) or ohm times omega (capacitor)
        bool inductor;
    };

    std::vector<double> frequencies_;
    std::vector<double> omega_;
    std::vector<double> inverseOmega_;
    std::vector<Part> parts_;
};

} // namespace lchp
