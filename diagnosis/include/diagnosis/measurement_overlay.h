#pragma once

#include "filter/ladder_network.h"
#include "touchstone/touchstone_writer.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// A measured two-port beside the design it was built to and, after a fit, beside the fitted
// circuit, at the measured frequencies above 0 Hz and between the measurement's port references.
// Levels in dB, NaN where a value cannot be computed (a magnitude of 0).
struct MeasurementOverlay {
    std::vector<double> f; // Hz, ascending
    std::vector<double> measuredS21Db;
    std::vector<double> measuredS11Db;
    std::vector<double> designS21Db;
    std::vector<double> designS11Db;
    std::vector<double> s21PhaseDifferenceDeg; // arg(measured S21 / design S21), -180 to 180
    std::vector<double> fittedS21Db;           // empty without a fitted circuit
    std::vector<double> fittedS11Db;
};

// The overlay of the measurement on design (its elements, between the measurement's references)
// and on fitted (used as it is) when given.
MeasurementOverlay OverlayOf(const TwoPortData& measurement, const LadderNetwork& design,
                             const std::optional<LadderNetwork>& fitted);

// Index of the measured frequency nearest to f (Hz): by ratio on a logarithmic axis, by
// difference otherwise; overlay.f.size() when there is none or f is NaN.
std::size_t NearestMeasured(const MeasurementOverlay& overlay, double f, bool logarithmic);

// The tracer's line at index: "misura a 1,000 MHz: S21 −3,52 dB (Δ −0,41 dB) · S11 −12,31 dB
// (Δ +2,10 dB) · Δ fase S21 −1,2°", each Δ the measurement minus the design; "non calcolabile"
// for a value that cannot be computed. Empty for an index out of range.
std::string MeasurementReadout(const MeasurementOverlay& overlay, std::size_t index);

// The measured change from the frequency at first to the one at second (indices of overlay.f,
// as NearestMeasured gives them for M1 and M2): "misura: ΔdB S21 = −20,31 dB", M2 − M1;
// "non calcolabile" for a level that cannot be computed. Empty when either index is out of range.
std::string MeasuredMarkersDifference(const MeasurementOverlay& overlay, std::size_t first,
                                      std::size_t second);

} // namespace lchp
