#include "diagnosis/as_built_fit.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <unsupported/Eigen/NonLinearOptimization>
#include <utility>
#include <vector>

namespace lchp {

namespace {

using Cplx = std::complex<double>;

// A residual that stands in for one the model cannot give (an overflow far from the design): large
// enough that the solver refuses the step.
constexpr double kUnusable = 1e6;
// Step of the central differences in x = ln(value / start): a relative change of 1e-6, where the
// truncation error (about 1e-12) and the rounding error (about 1e-10) are both small.
constexpr double kDifferenceStep = 1e-6;
// The solver's relative tolerances on x: loose for the first stage, which only brings the start
// near, and near the rounding for the last.
constexpr double kFirstStageTolerance = 1e-2;
constexpr double kTolerance = 1e-12;

// One measured frequency: S21 and S11 and the weights that turn their differences into
// residuals.
struct MeasuredPoint {
    double f;
    Cplx s21;
    Cplx s11;
    double weight21;
    double weight11;
};

// The residuals of the fit and their Jacobian, as Eigen's Levenberg-Marquardt asks for them, in
// the solver's variables y: the model's x = expansion y, so that one variable may stand for
// several parameters.
class Residuals {
public:
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Eigen::VectorXd;
    using ValueType = Eigen::VectorXd;
    using JacobianType = Eigen::MatrixXd;

    Residuals(const FitModel& model, const std::vector<MeasuredPoint>& points, double r1, double r2,
              Eigen::MatrixXd expansion)
        : model_(model), points_(points), r1_(r1), r2_(r2), expansion_(std::move(expansion)) {}

    int inputs() const { return static_cast<int>(expansion_.cols()); }
    int values() const { return static_cast<int>(4 * points_.size()); }
    Eigen::VectorXd ModelParameters(const Eigen::VectorXd& y) const { return expansion_ * y; }

    int operator()(const Eigen::VectorXd& y, Eigen::VectorXd& residuals) const {
        const Eigen::VectorXd x = ModelParameters(y);
        const LadderNetwork network =
            ModelNetwork(model_, std::span<const double>(x.data(), x.size()), r1_, r2_);
        residuals.resize(values());
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const MeasuredPoint& point = points_[i];
            const Scattering s = ScatteringAt(network, point.f);
            const Cplx d21 = (s.s21 - point.s21) * point.weight21;
            const Cplx d11 = (s.s11 - point.s11) * point.weight11;
            const double parts[4] = {d21.real(), d21.imag(), d11.real(), d11.imag()};
            for (int k = 0; k < 4; ++k) {
                residuals[static_cast<Eigen::Index>(4 * i) + k] =
                    std::isfinite(parts[k]) ? parts[k] : kUnusable;
            }
        }
        return 0;
    }

    // Central differences, one column per variable.
    int df(const Eigen::VectorXd& y, Eigen::MatrixXd& jacobian) const {
        jacobian.resize(values(), inputs());
        Eigen::VectorXd shifted = y;
        Eigen::VectorXd up;
        Eigen::VectorXd down;
        for (Eigen::Index k = 0; k < y.size(); ++k) {
            shifted[k] = y[k] + kDifferenceStep;
            (*this)(shifted, up);
            shifted[k] = y[k] - kDifferenceStep;
            (*this)(shifted, down);
            shifted[k] = y[k];
            jacobian.col(k) = (up - down) / (2 * kDifferenceStep);
        }
        return 0;
    }

private:
    const FitModel& model_;
    const std::vector<MeasuredPoint>& points_;
    double r1_;
    double r2_;
    Eigen::MatrixXd expansion_;
};

// The first stage's variables: every value on its own, one Q for all the inductors, the stray
// capacitances held at their start. nullopt with fewer than two Q to fit.
std::optional<Eigen::MatrixXd> SharedQExpansion(const FitModel& model) {
    const auto n = static_cast<Eigen::Index>(model.parameters.size());
    const auto isQ = [&](Eigen::Index i) {
        return model.parameters[static_cast<std::size_t>(i)].quantity == FitQuantity::InductorQ;
    };
    Eigen::Index values = 0;
    Eigen::Index qs = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
        values += model.parameters[static_cast<std::size_t>(i)].quantity == FitQuantity::Value;
        qs += isQ(i);
    }
    if (qs < 2) {
        return std::nullopt;
    }
    Eigen::MatrixXd expansion = Eigen::MatrixXd::Zero(n, values + 1);
    Eigen::Index column = 0;
    for (Eigen::Index i = 0; i < n; ++i) {
        if (isQ(i)) {
            expansion(i, values) = 1;
        } else if (model.parameters[static_cast<std::size_t>(i)].quantity == FitQuantity::Value) {
            expansion(i, column++) = 1;
        }
    }
    return expansion;
}

std::vector<MeasuredPoint> UsablePoints(const TwoPortData& measurement, const FitOptions& options) {
    std::vector<MeasuredPoint> points;
    for (const TouchstonePoint& point : measurement.points) {
        if (point.f > 0) {
            points.push_back({point.f, point.s.s21, point.s.s11,
                              1 / std::max(std::abs(point.s.s21), options.weightFloor21),
                              1 / std::max(std::abs(point.s.s11), options.weightFloor11)});
        }
    }
    return points;
}

std::optional<std::string> OptionsProblem(const FitOptions& options) {
    const auto positive = [](double value) { return std::isfinite(value) && value > 0; };
    if (!positive(options.model.startQ) || !positive(options.model.strayStartF) ||
        !(options.model.qFrequencyHz >= 0) || !std::isfinite(options.model.qFrequencyHz)) {
        return std::string("Il Q iniziale, la capacità parassita iniziale e la frequenza del Q "
                           "devono essere numeri finiti maggiori di zero.");
    }
    if (!positive(options.weightFloor21) || !positive(options.weightFloor11) ||
        !positive(options.uncertaintyFloor) || !positive(options.undeterminedValueSigma) ||
        !positive(options.undeterminedQSigma) || !positive(options.poorFitRms) ||
        !(options.inseparableCorrelation > 0) || !(options.inseparableCorrelation <= 1) ||
        options.maxIterations < 1) {
        return std::string("Le soglie del fit devono essere numeri finiti maggiori di zero.");
    }
    return std::nullopt;
}

std::optional<std::string> InputProblem(const LadderNetwork& design, double cutoffHz,
                                        const TwoPortData& measurement, const FitOptions& options,
                                        std::size_t usablePoints, std::size_t parameters) {
    if (auto problem = NetworkProblem(design)) {
        return problem;
    }
    if (!std::isfinite(cutoffHz) || !(cutoffHz > 0)) {
        return std::string("La frequenza di taglio deve essere un numero finito maggiore di zero.");
    }
    if (!(measurement.referenceR1 > 0) || !std::isfinite(measurement.referenceR1) ||
        !(measurement.referenceR2 > 0) || !std::isfinite(measurement.referenceR2)) {
        return std::string("Le resistenze di riferimento della misura devono essere numeri finiti "
                           "maggiori di zero.");
    }
    if (auto problem = OptionsProblem(options)) {
        return problem;
    }
    if (usablePoints < parameters) {
        return "Frequenze della misura sopra 0 Hz: " + std::to_string(usablePoints) + "; per " +
               std::to_string(parameters) + " valori ne servono almeno " +
               std::to_string(parameters) + ".";
    }
    return std::nullopt;
}

double Rms(const Eigen::VectorXd& residuals) {
    return residuals.size() == 0
               ? 0
               : residuals.stableNorm() / std::sqrt(static_cast<double>(residuals.size()));
}

// The covariance of x at the solution and each parameter's uncertainty were it fitted alone:
// (J^T J)^-1 and 1 / |J_i|, times the variance. Columns are scaled to unit norm before the
// decomposition so that its conditioning speaks of the data, not of the units; a parameter with
// no effect at all gets infinite variances.
struct Uncertainties {
    Eigen::MatrixXd covariance;
    Eigen::VectorXd alone;
};

Uncertainties UncertaintiesOf(const Eigen::MatrixXd& jacobian, double variance) {
    const Eigen::Index n = jacobian.cols();
    const Eigen::VectorXd norms = jacobian.colwise().norm();
    Eigen::MatrixXd scaled = jacobian;
    for (Eigen::Index j = 0; j < n; ++j) {
        scaled.col(j) /= norms[j] > 0 ? norms[j] : 1.0;
    }
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(scaled, Eigen::ComputeThinV);
    const Eigen::VectorXd& singular = svd.singularValues();
    // A direction the data cannot see at all still gets a finite, enormous variance, so that the
    // correlations it brings can be read.
    const double least = std::max(singular.size() > 0 ? singular[0] * 1e-12 : 0.0, 1e-300);
    Eigen::VectorXd inverseSquares(singular.size());
    for (Eigen::Index k = 0; k < singular.size(); ++k) {
        const double s = std::max(singular[k], least);
        inverseSquares[k] = 1 / (s * s);
    }
    const Eigen::MatrixXd& v = svd.matrixV();
    Uncertainties result{v * inverseSquares.asDiagonal() * v.transpose(), Eigen::VectorXd(n)};
    const double infinity = std::numeric_limits<double>::infinity();
    for (Eigen::Index i = 0; i < n; ++i) {
        result.alone[i] = norms[i] > 0 ? std::sqrt(variance) / norms[i] : infinity;
        for (Eigen::Index j = 0; j < n; ++j) {
            const bool blind = norms[i] == 0 || norms[j] == 0;
            result.covariance(i, j) =
                blind ? (i == j ? infinity : 0.0)
                      : result.covariance(i, j) * variance / (norms[i] * norms[j]);
        }
    }
    return result;
}

// The uncertainty beyond which a parameter counts as not determined.
double LimitFor(const FitParameter& parameter, const FitOptions& options) {
    return parameter.quantity == FitQuantity::InductorQ ? options.undeterminedQSigma
                                                        : options.undeterminedValueSigma;
}

std::vector<FittedValue> FittedValues(const FitModel& model, const Eigen::VectorXd& x,
                                      const Uncertainties& uncertainties,
                                      const FitOptions& options) {
    const Eigen::MatrixXd& covariance = uncertainties.covariance;
    std::vector<FittedValue> values;
    const auto n = static_cast<Eigen::Index>(model.parameters.size());
    for (Eigen::Index i = 0; i < n; ++i) {
        const FitParameter& parameter = model.parameters[static_cast<std::size_t>(i)];
        FittedValue value{parameter, parameter.start * std::exp(x[i]), std::sqrt(covariance(i, i)),
                          false,     uncertainties.alone[i],           std::nullopt,
                          0};
        value.determined = value.sigma <= LimitFor(parameter, options);
        if (!value.determined && std::isfinite(value.sigma)) {
            for (Eigen::Index j = 0; j < n; ++j) {
                const double rho =
                    covariance(i, j) / std::sqrt(covariance(i, i) * covariance(j, j));
                if (j != i && std::isfinite(rho) &&
                    std::abs(rho) >= options.inseparableCorrelation &&
                    std::abs(rho) > std::abs(value.correlation)) {
                    value.inseparableFrom = static_cast<std::size_t>(j);
                    value.correlation = rho;
                }
            }
        }
        values.push_back(value);
    }
    return values;
}

// A fraction as a percentage with two decimals and a decimal comma: "1,25 %".
std::string PercentText(double fraction) {
    return FixedText(fraction * 100, 2, kHyphenMinus) + " %";
}

// A correlation with two decimals: "0,97", "-1,00".
std::string CorrelationText(double rho) {
    return FixedText(rho, 2, kHyphenMinus);
}

std::vector<std::string> Warnings(const FitReport& report, const TwoPortData& measurement,
                                  double cutoffHz, const FitOptions& options) {
    std::vector<std::string> warnings;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = 0;
    for (const TouchstonePoint& point : measurement.points) {
        if (point.f > 0) {
            lowest = std::min(lowest, point.f);
            highest = std::max(highest, point.f);
        }
    }
    if (!(lowest <= cutoffHz && cutoffHz <= highest)) {
        warnings.push_back("La misura va da " + EngineeringText(lowest, "Hz") + " a " +
                           EngineeringText(highest, "Hz") + " e non comprende il taglio (" +
                           EngineeringText(cutoffHz, "Hz") +
                           "), dove i valori si vedono meglio: il risultato è poco affidabile.");
    }
    if (report.outcome == FitOutcome::NotConverged) {
        warnings.push_back("Il fit non è arrivato a convergenza in " +
                           std::to_string(report.iterations) +
                           " passi: i valori sono quelli dell'ultimo passo.");
    }
    if (report.outcome == FitOutcome::Cancelled) {
        warnings.push_back("Fit interrotto: i valori sono quelli dell'ultimo passo.");
    }
    if (report.rms > options.poorFitRms) {
        warnings.push_back(
            "Il residuo resta alto (" + PercentText(report.rms) +
            "): la misura non corrisponde al circuito (schema, parassiti, calibrazione) e i "
            "valori trovati vanno presi con cautela.");
    }
    std::string unseen;
    std::string confounded;
    for (const FittedValue& value : report.values) {
        if (value.determined) {
            continue;
        }
        const std::string& name = value.parameter.name;
        if (value.inseparableFrom) {
            warnings.push_back("La misura non separa " + name + " da " +
                               report.values[*value.inseparableFrom].parameter.name +
                               " (correlazione " + CorrelationText(value.correlation) + ").");
        } else if (value.sigmaAlone <= LimitFor(value.parameter, options)) {
            confounded += (confounded.empty() ? "" : ", ") + name;
        } else {
            unseen += (unseen.empty() ? "" : ", ") + name;
        }
    }
    if (!confounded.empty()) {
        warnings.push_back("La misura non separa " + confounded +
                           " da una combinazione degli altri valori, che ha lo stesso effetto.");
    }
    if (!unseen.empty()) {
        warnings.push_back("La misura non determina " + unseen +
                           ": il loro effetto nella banda misurata è sotto l'incertezza.");
    }
    return warnings;
}

FitOutcome OutcomeOf(Eigen::LevenbergMarquardtSpace::Status status) {
    using namespace Eigen::LevenbergMarquardtSpace;
    switch (status) {
    case RelativeReductionTooSmall:
    case RelativeErrorTooSmall:
    case RelativeErrorAndReductionTooSmall:
    case CosinusTooSmall:
    // The tolerances below the rounding: the solver can do no better, which is a minimum too.
    case FtolTooSmall:
    case XtolTooSmall:
    case GtolTooSmall:
        return FitOutcome::Converged;
    case UserAsked:
        return FitOutcome::Cancelled;
    default:
        return FitOutcome::NotConverged;
    }
}

} // namespace

FitReport FitAsBuilt(const LadderNetwork& design, double cutoffHz, const TwoPortData& measurement,
                     const FitOptions& options, const FitProgress& progress) {
    FitReport report;
    const FitModel model = MakeFitModel(design, cutoffHz, options.model);
    const std::vector<MeasuredPoint> points = UsablePoints(measurement, options);
    report.points = points.size();
    if (auto problem = InputProblem(design, cutoffHz, measurement, options, points.size(),
                                    model.parameters.size())) {
        report.problem = *problem;
        return report;
    }
    const Eigen::Index n = static_cast<Eigen::Index>(model.parameters.size());
    Eigen::VectorXd x = Eigen::VectorXd::Zero(n);
    Eigen::VectorXd values;
    Residuals(model, points, measurement.referenceR1, measurement.referenceR2,
              Eigen::MatrixXd::Identity(n, n))(x, values);
    report.startRms = Rms(values);

    auto status = Eigen::LevenbergMarquardtSpace::NotStarted;
    // Levenberg-Marquardt from y in the variables of the expansion, until it stops or the steps
    // run out; x of the model where it stopped.
    const auto solve = [&](const Eigen::MatrixXd& expansion, Eigen::VectorXd y, double tolerance) {
        Residuals residuals(model, points, measurement.referenceR1, measurement.referenceR2,
                            expansion);
        Eigen::LevenbergMarquardt<Residuals> solver(residuals);
        solver.parameters.maxfev = 100 * (static_cast<Eigen::Index>(residuals.inputs()) + 1);
        solver.parameters.xtol = tolerance;
        solver.parameters.ftol = tolerance * 1e-2;
        status = solver.minimizeInit(y);
        while (status == Eigen::LevenbergMarquardtSpace::NotStarted ||
               status == Eigen::LevenbergMarquardtSpace::Running) {
            if (report.iterations == options.maxIterations) {
                break;
            }
            status = solver.minimizeOneStep(y);
            ++report.iterations;
            const double rms = solver.fnorm / std::sqrt(static_cast<double>(values.size()));
            if (progress && !progress(report.iterations, rms)) {
                status = Eigen::LevenbergMarquardtSpace::UserAsked;
            }
        }
        return residuals.ModelParameters(y);
    };
    // A Q far from its start has little effect and a flat valley, where a Q of each inductor may
    // run off to infinity from a start at the design values; one Q shared by every inductor first
    // brings them all near, then every parameter is fitted on its own.
    if (const auto shared = SharedQExpansion(model)) {
        x = solve(*shared, Eigen::VectorXd::Zero(shared->cols()), kFirstStageTolerance);
    }
    if (status != Eigen::LevenbergMarquardtSpace::UserAsked) {
        x = solve(Eigen::MatrixXd::Identity(n, n), x, kTolerance);
    }
    const bool stopped = status != Eigen::LevenbergMarquardtSpace::Running &&
                         status != Eigen::LevenbergMarquardtSpace::NotStarted;
    report.outcome = stopped ? OutcomeOf(status) : FitOutcome::NotConverged;
    const Residuals residuals(model, points, measurement.referenceR1, measurement.referenceR2,
                              Eigen::MatrixXd::Identity(n, n));
    residuals(x, values);
    report.rms = Rms(values);
    Eigen::MatrixXd jacobian;
    residuals.df(x, jacobian);
    const double dof = std::max<double>(1, static_cast<double>(values.size() - x.size()));
    const double variance =
        std::max(values.squaredNorm() / dof, options.uncertaintyFloor * options.uncertaintyFloor);
    report.values = FittedValues(model, x, UncertaintiesOf(jacobian, variance), options);
    report.fitted = ModelNetwork(model, std::span<const double>(x.data(), x.size()),
                                 measurement.referenceR1, measurement.referenceR2);
    report.warnings = Warnings(report, measurement, cutoffHz, options);
    return report;
}

} // namespace lchp
