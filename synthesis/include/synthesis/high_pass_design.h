#pragma once

#include "filter/ladder_network.h"
#include "synthesis/prototype.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// Which element the ladder starts with at the source. Pi: a shunt inductor (and ends on inductors
// for odd N); Tee: a series capacitor (fewer inductors for odd N).
enum class LadderForm { Pi, Tee };

// What the cut-off frequency of a request names. Butterworth: always the -3 dB point. Chebyshev:
// the ripple edge (the lowest frequency at which the level is still inside the ripple band), or,
// on request, the -3 dB point.
enum class CutoffMeaning { RippleEdge, Minus3dB };

// The stop band a design must meet: at stopEdgeHz and below, at least attenuationDb under the
// pass band's maximum.
struct StopBandRequirement {
    double stopEdgeHz = 0;    // Hz, below the cut-off
    double attenuationDb = 0; // dB, above the ripple (Chebyshev) or 3.01 dB
};

// Everything a high-pass ladder is designed from.
struct HighPassRequest {
    Approximation approximation = Approximation::Butterworth;
    double rippleDb = 0.1; // Chebyshev pass-band ripple, kMinRippleDb to kMaxRippleDb dB
    CutoffMeaning cutoffMeaning = CutoffMeaning::RippleEdge; // Chebyshev only
    double cutoffHz = 1e6;
    int order = 3; // 1 to kMaxOrder; ignored when stopBand is given
    // Given: the least order that meets it (and that the terminations allow) is chosen.
    std::optional<StopBandRequirement> stopBand;
    double sourceR = 50; // ohm
    double loadR = 50;   // ohm
    LadderForm form = LadderForm::Pi;
};

// How the design meets the stop band it was asked for.
struct StopBandFigures {
    double attenuationDb; // at the stop edge, under the pass band's maximum, dB
    double marginDb;      // attenuationDb minus the required attenuation, >= 0
};

// A high-pass ladder and what it was designed to do.
struct HighPassDesign {
    int order = 0;
    LadderNetwork network; // sourceR, loadR and the elements from the source, H and F
    // The low-pass prototype it comes from (see PrototypeValues): g1 at the source, taken as the
    // dual (g1 a series inductor) for the Tee form.
    std::vector<double> prototype;
    double rippleEdgeHz = 0; // Chebyshev: where the ripple band ends; Butterworth: minus3dBHz
    double minus3dBHz = 0;   // where |S21|^2 is half its pass-band maximum
    // 10 log10 of |S21|^2 at the pass band's maximum, dB, <= 0: the loss the terminations' mismatch
    // forces (0 for equal terminations, and for even-order Chebyshev at its own load ratio).
    double passBandMaxDb = 0;
    // The lowest return loss in the pass band (from the ripple edge, or the -3 dB point for
    // Butterworth, upwards), dB, from |S11|^2 = 1 - |S21|^2.
    double worstPassReturnLossDb = 0;
    std::optional<StopBandFigures> stopBand; // present when the request gave one
    // An Italian sentence when the order was raised above the least one meeting the stop band
    // because the terminations rule that one out; empty otherwise.
    std::string orderNote;
};

// The field of the request a problem belongs to, for the window to show the message next to it.
enum class RequestField {
    Ripple,
    Cutoff,
    Order,
    StopEdge,
    StopAttenuation,
    SourceR,
    LoadR,
};

enum class DesignFault {
    InvalidValue,        // empty of meaning: not finite, not positive, outside its range
    StopEdgeNotBelow,    // the stop edge at or above the cut-off
    AttenuationTooSmall, // the stop attenuation not above the level at the cut-off
    OrderBeyondMaximum,  // the stop band needs more than kMaxOrder elements
    LoadNotRealisable,   // no ladder of this order and form ends on this load
    ElementsOutOfRange,  // element values beyond what a double or the E-series lookup hold
};

// A request changed so that it can be designed, with a short Italian label for a button or list.
struct DesignAlternative {
    std::string label; // "RL = 25,20 Ω", "Forma T con RL = 99,21 Ω", "N = 5"
    HighPassRequest request;
};

// Why a request gives no design: one Italian sentence naming the cause.
struct DesignProblem {
    RequestField field;
    DesignFault fault;
    std::string message;
    std::vector<DesignAlternative> alternatives; // for LoadNotRealisable: what would work instead
};

// Exactly one of the two is set.
struct DesignOutcome {
    std::optional<HighPassDesign> design;
    std::optional<DesignProblem> problem;
};

// Every field of the request that cannot be used as it is, in field order, each with its own
// sentence: for a window to show each message next to its field. Empty when the request is sound
// field by field (it may still be unrealisable: see DesignHighPass).
std::vector<DesignProblem> RequestProblems(const HighPassRequest& request);

// The least order whose response meets the request's stop band, whatever the terminations allow
// (DesignHighPass may go one higher: see HighPassDesign::orderNote). nullopt without a stop band,
// for a request with a problem in a field, or when no order up to kMaxOrder meets it.
std::optional<int> LeastOrderMeeting(const HighPassRequest& request);

// The high-pass ladder for the request: the prototype of PrototypeValues turned into a high-pass
// (a shunt capacitance g becomes a shunt inductance RS / (omega_c g), a series inductance g a
// series capacitance 1 / (omega_c g RS), omega_c = 2 pi f_c with pi exact, f_c the ripple edge or
// the -3 dB point). The first problem found in field order when the request cannot be designed;
// nothing is computed from a value that is not sound.
DesignOutcome DesignHighPass(const HighPassRequest& request);

} // namespace lchp
