#pragma once

#include "diagnosis/fit_model.h"
#include "filter/ladder_network.h"
#include "touchstone/touchstone_writer.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// How the fit weighs the measurement and when it calls a value unknown.
struct FitOptions {
    FitModelOptions model;
    // Each residual is the complex difference of S21 (or S11) divided by the measured magnitude,
    // held at a floor: about the dB and phase error where the measurement stands above the
    // floor, an absolute error below it. S21's floor is the analyser's; S11's is higher, as a
    // reflection zero's depth and place are the connectors' and the calibration's more than the
    // parts', and near one the difference bends sharply with every value.
    double weightFloor21 = 1e-4;
    double weightFloor11 = 1e-2;
    // The least relative uncertainty of a measured point (about 0.01 dB and 0.06 degree): an
    // exact measurement does not make every value certain.
    double uncertaintyFloor = 1e-3;
    // Relative standard uncertainties above which a value, and a Q, counts as not determined.
    double undeterminedValueSigma = 0.05;
    double undeterminedQSigma = 0.25;
    // |correlation| from which an undetermined value is named as not separable from another.
    double inseparableCorrelation = 0.95;
    // RMS residual above which the model is said not to describe the measurement.
    double poorFitRms = 0.03;
    int maxIterations = 200;
};

enum class FitOutcome {
    Converged,
    NotConverged, // the solver stopped before a minimum: the values are where it stopped
    Cancelled,    // progress asked to stop: the values are where it stopped
    Refused,      // nothing fitted: see FitReport::problem
};

struct FittedValue {
    FitParameter parameter;
    double fitted; // H, F, or the Q
    // Relative standard uncertainty (of ln value) from the covariance of the fit, scaled by the
    // residual's variance (never below the uncertainty floor's); infinity where the data cannot
    // fix the value at all.
    double sigma;
    bool determined; // sigma within the option's limit for its quantity
    // The uncertainty the value would have were it the only one fitted: beyond the limit when the
    // band cannot see the part at all; within it, for a value not determined, when the part is
    // seen but its effect is the same as that of others together.
    double sigmaAlone;
    // For a value not determined: the parameter it is most correlated with, when |correlation|
    // reaches inseparableCorrelation.
    std::optional<std::size_t> inseparableFrom;
    double correlation = 0; // with inseparableFrom
};

struct FitReport {
    FitOutcome outcome = FitOutcome::Refused;
    std::string problem; // Refused: one Italian sentence
    std::vector<FittedValue> values;
    double startRms = 0; // RMS of the residuals at the design values
    double rms = 0;      // RMS of the residuals at the fitted values
    int iterations = 0;
    std::size_t points = 0;            // measured frequencies used (those above 0 Hz)
    std::vector<std::string> warnings; // Italian sentences: band, convergence, fit, separability
    LadderNetwork fitted;              // the fitted ladder between the measurement's references
};

// Called after every step of the solver with the step's number and the RMS residual; returns
// false to stop the fit.
using FitProgress = std::function<bool(int step, double rms)>;

// A least-squares fit of the design's values (and, as options say, the inductors' Q and stray
// capacitances) to the measured S21 and S11, by Levenberg-Marquardt from the design values.
// The measurement's port references are the fitted ladder's. Refused, with a sentence, when the
// design cannot be evaluated or the measurement has fewer frequencies above 0 Hz than the
// parameters need. Warnings: a band that does not hold the cut-off, no convergence, a residual
// above poorFitRms, values the measurement cannot determine or separate.
FitReport FitAsBuilt(const LadderNetwork& design, double cutoffHz, const TwoPortData& measurement,
                     const FitOptions& options, const FitProgress& progress = {});

} // namespace lchp
