#include "synthesis/high_pass_design.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <variant>

namespace lchp {

namespace {

// The search for the order a stop band needs goes on past kMaxOrder only to say how many
// elements it would take.
constexpr int kOrderSearchLimit = 10000;

// The range of element values the E-series lookup and the exports take (see NearestStandard).
constexpr double kSmallestElement = 1e-300;
constexpr double kLargestElement = 1e300;

const double kHalfPowerDb = 10 * std::log10(2.0);

bool PositiveFinite(double value) {
    return std::isfinite(value) && value > 0;
}

bool IsChebyshev(const HighPassRequest& request) {
    return request.approximation == Approximation::Chebyshev;
}

std::string Ohms(double value) {
    return EngineeringText(value, "\u03A9");
}

// A ripple as the user typed it; the half-power level to 3 digits.
std::string RippleText(double rippleDb) {
    return ShortestText(rippleDb) + " dB";
}

std::string FormName(LadderForm form) {
    return form == LadderForm::Pi ? "\u03C0" : "T";
}

LadderForm Dual(LadderForm form) {
    return form == LadderForm::Pi ? LadderForm::Tee : LadderForm::Pi;
}

DesignProblem Problem(RequestField field, DesignFault fault, std::string message) {
    return {field, fault, std::move(message), {}};
}

bool CutoffAtRippleEdge(const HighPassRequest& request) {
    return IsChebyshev(request) && request.cutoffMeaning == CutoffMeaning::RippleEdge;
}

// The level (dB under the pass band's maximum) at the frequency the request calls the cut-off.
double LevelAtCutoffDb(const HighPassRequest& request) {
    return CutoffAtRippleEdge(request) ? request.rippleDb : kHalfPowerDb;
}

std::string LevelAtCutoffText(const HighPassRequest& request) {
    return CutoffAtRippleEdge(request) ? RippleText(request.rippleDb)
                                       : SignificantText(kHalfPowerDb, 3, kMinusSign) + " dB";
}

// ---- The response in closed form ------------------------------------------------------------

// cosh(acosh(1 / epsilon) / N): the ripple edge over the -3 dB frequency of a Chebyshev high-pass.
double ChebyshevEdgeOverHalfPower(int order, double epsilonSquared) {
    return std::cosh(std::acosh(1 / std::sqrt(epsilonSquared)) / order);
}

// 10 log10(1 + e^(2 t) c), dB, for t >= 0: exp would overflow where the 1 no longer counts.
double LogOnePlusExp(double twiceT, double c) {
    if (twiceT > 700) {
        return 10 * (std::log10(c) + twiceT / std::numbers::ln10);
    }
    return 10 * std::log10(1 + c * std::exp(twiceT));
}

// The ripple edge (Butterworth: the -3 dB point) for a given order.
double EdgeHz(const HighPassRequest& request, int order) {
    if (IsChebyshev(request) && request.cutoffMeaning == CutoffMeaning::Minus3dB) {
        return request.cutoffHz *
               ChebyshevEdgeOverHalfPower(order, RippleFactorSquared(request.rippleDb));
    }
    return request.cutoffHz;
}

// The attenuation under the pass band's maximum at f below the edge, dB.
double AttenuationDb(const HighPassRequest& request, int order, double f) {
    const double x = EdgeHz(request, order) / f;
    if (!IsChebyshev(request)) {
        return LogOnePlusExp(2 * order * std::log(x), 1);
    }
    // 1 + epsilon^2 cosh^2(N acosh x) = 1 + epsilon^2 / 4 (e^t + e^-t)^2 with t = N acosh x.
    const double t = order * std::acosh(x);
    const double epsilonSquared = RippleFactorSquared(request.rippleDb);
    const double tail = 1 + std::exp(-2 * t);
    return LogOnePlusExp(2 * t, epsilonSquared / 4 * tail * tail);
}

// ---- Terminations ---------------------------------------------------------------------------

// The load of the prototype the form is built from: the dual (Tee) ends on the inverse ratio.
double PrototypeLoad(const HighPassRequest& request) {
    return request.form == LadderForm::Pi ? request.loadR / request.sourceR
                                          : request.sourceR / request.loadR;
}

bool Realisable(const HighPassRequest& request, int order) {
    return PrototypeValues(request.approximation, order, request.rippleDb, PrototypeLoad(request))
        .has_value();
}

// How far an even order's load may go in a form: at most sourceR / ratio for Pi, at least
// sourceR * ratio for Tee.
double EvenOrderRatio(const HighPassRequest& request) {
    return IsChebyshev(request) ? EvenOrderChebyshevLoad(request.rippleDb) : 1.0;
}

double EvenOrderBound(const HighPassRequest& request, LadderForm form) {
    const double ratio = EvenOrderRatio(request);
    return form == LadderForm::Pi ? request.sourceR / ratio : request.sourceR * ratio;
}

// The 4-significant-digit value nearest to bound on its allowed side (at or above a lower
// bound, at or below an upper one), read back from its decimal text so that it is the double the
// user gets by typing what is shown.
double RoundedInside(double bound, bool up) {
    if (!PositiveFinite(bound) || bound > kLargestElement || bound < kSmallestElement) {
        return bound; // shown as it is: no value out there is offered
    }
    const int exponent = static_cast<int>(std::floor(std::log10(bound))) - 3;
    const auto digits = static_cast<long long>(std::llround(bound / std::pow(10.0, exponent)));
    const auto read = [exponent](long long mantissa) {
        const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
        return std::strtod(text.c_str(), nullptr);
    };
    const double nearest = read(digits);
    if (up ? nearest >= bound : nearest <= bound) {
        return nearest;
    }
    return read(up ? digits + 1 : digits - 1);
}

// The load that makes the form realisable at an even order, rounded inside; nullopt when it
// leaves the range of resistances the request takes.
std::optional<double> RealisableLoad(const HighPassRequest& request, LadderForm form) {
    const double bound = EvenOrderBound(request, form);
    if (!PositiveFinite(bound) || bound > kLargestElement || bound < kSmallestElement) {
        return std::nullopt;
    }
    return RoundedInside(bound, form == LadderForm::Tee);
}

std::vector<DesignAlternative> Alternatives(const HighPassRequest& request, int order,
                                            bool orderFixed) {
    std::vector<DesignAlternative> alternatives;
    if (const std::optional<double> load = RealisableLoad(request, request.form)) {
        HighPassRequest changed = request;
        changed.loadR = *load;
        alternatives.push_back({"RL = " + Ohms(*load), changed});
    }
    HighPassRequest dual = request;
    dual.form = Dual(request.form);
    const std::string dualName = "Forma " + FormName(dual.form);
    if (Realisable(dual, order)) {
        alternatives.push_back({dualName, dual});
    } else if (const std::optional<double> load = RealisableLoad(request, dual.form)) {
        dual.loadR = *load;
        alternatives.push_back({dualName + " con RL = " + Ohms(*load), dual});
    }
    if (orderFixed) {
        HighPassRequest odd = request;
        odd.order = order < kMaxOrder ? order + 1 : order - 1;
        alternatives.push_back({"N = " + std::to_string(odd.order), odd});
    }
    return alternatives;
}

DesignProblem LoadProblem(const HighPassRequest& request, int order, bool orderFixed) {
    std::string message;
    if (IsChebyshev(request)) {
        const double piLimit = RoundedInside(EvenOrderBound(request, LadderForm::Pi), false);
        const double teeLimit = RoundedInside(EvenOrderBound(request, LadderForm::Tee), true);
        const std::string limits = "RL \u2264 " + Ohms(piLimit) + " in forma \u03C0 o RL \u2265 " +
                                   Ohms(teeLimit) + " in forma T.";
        message = request.loadR == request.sourceR
                      ? "Un Chebyshev di ordine pari non si pu\u00F2 realizzare con RL = RS: "
                        "richiede " +
                            limits
                      : "Un Chebyshev di ordine pari con ondulazione di " +
                            RippleText(request.rippleDb) + " richiede " + limits;
    } else if (request.form == LadderForm::Pi) {
        message = "Con N pari la forma \u03C0 richiede RL \u2264 RS (" + Ohms(request.sourceR) +
                  "): con un carico maggiore serve la forma T.";
    } else {
        message = "Con N pari la forma T richiede RL \u2265 RS (" + Ohms(request.sourceR) +
                  "): con un carico minore serve la forma \u03C0.";
    }
    DesignProblem problem =
        Problem(RequestField::LoadR, DesignFault::LoadNotRealisable, std::move(message));
    problem.alternatives = Alternatives(request, order, orderFixed);
    return problem;
}

// ---- The order ------------------------------------------------------------------------------

struct OrderChoice {
    int order = 0;
    std::string note;
};

// The least order up to limit whose attenuation at the stop edge reaches the requirement;
// limit + 1 when none does.
int LeastOrderUpTo(const HighPassRequest& request, int limit) {
    const StopBandRequirement& stop = *request.stopBand;
    int order = 1;
    while (order <= limit &&
           !(AttenuationDb(request, order, stop.stopEdgeHz) >= stop.attenuationDb)) {
        ++order;
    }
    return order;
}

// The least order meeting the stop band, raised to the next one the terminations allow.
std::variant<OrderChoice, DesignProblem> OrderForStopBand(const HighPassRequest& request) {
    const int meeting = LeastOrderUpTo(request, kOrderSearchLimit);
    if (meeting > kMaxOrder) {
        const std::string count = meeting > kOrderSearchLimit
                                      ? "pi\u00F9 di " + std::to_string(kOrderSearchLimit)
                                      : std::to_string(meeting);
        return Problem(RequestField::StopAttenuation, DesignFault::OrderBeyondMaximum,
                       "La banda attenuata richiede N = " + count + ", oltre il massimo di " +
                           std::to_string(kMaxOrder) +
                           ": abbassare la frequenza della banda attenuata o ridurre "
                           "l'attenuazione minima.");
    }
    for (int order = meeting; order <= kMaxOrder; ++order) {
        if (Realisable(request, order)) {
            OrderChoice choice{order, {}};
            if (order != meeting) {
                choice.note = "N = " + std::to_string(meeting) +
                              " basterebbe per la banda attenuata, ma non si realizza con queste "
                              "resistenze in forma " +
                              FormName(request.form) + ": si usa N = " + std::to_string(order) +
                              ".";
            }
            return choice;
        }
    }
    return LoadProblem(request, meeting, false);
}

// ---- The elements ---------------------------------------------------------------------------

// 1 - K, K being |S21|^2 at the pass band's maxima, without cancellation.
double Unmatched(const HighPassRequest& request, int order) {
    const double load = PrototypeLoad(request);
    const double rho = (1 - load) / (1 + load);
    const double reflection = rho * rho;
    if (IsChebyshev(request) && order % 2 == 0) {
        const double epsilonSquared = RippleFactorSquared(request.rippleDb);
        return std::max(0.0, reflection * (1 + epsilonSquared) - epsilonSquared);
    }
    return reflection;
}

LadderNetwork HighPassNetwork(const HighPassRequest& request, const std::vector<double>& g,
                              double edgeHz) {
    const double omega = 2 * std::numbers::pi * edgeHz;
    const double R = request.sourceR;
    LadderNetwork network{request.sourceR, request.loadR, {}};
    // The Pi form's odd positions (1, 3, ...) hold the prototype's shunt capacitors, which the
    // high-pass turns into shunt inductors; the Tee form is the dual.
    const bool shuntFirst = request.form == LadderForm::Pi;
    for (std::size_t i = 0; i < g.size(); ++i) {
        const bool shunt = (i % 2 == 0) == shuntFirst;
        if (shunt) {
            network.elements.push_back(
                {ElementKind::Inductor, Placement::Shunt, R / (omega * g[i])});
        } else {
            network.elements.push_back(
                {ElementKind::Capacitor, Placement::Series, 1 / (omega * g[i] * R)});
        }
    }
    return network;
}

std::optional<DesignProblem> ElementRangeProblem(const LadderNetwork& network) {
    for (std::size_t i = 0; i < network.elements.size(); ++i) {
        const LadderElement& element = network.elements[i];
        if (!(element.value >= kSmallestElement && element.value <= kLargestElement)) {
            const char* unit = element.kind == ElementKind::Inductor ? "H" : "F";
            return Problem(RequestField::Cutoff, DesignFault::ElementsOutOfRange,
                           "Con questa frequenza di taglio e queste resistenze " +
                               Designator(network, i) + " varrebbe " +
                               EngineeringText(element.value, unit) +
                               ", fuori dal campo da 1e-300 a 1e300 dei valori calcolabili.");
        }
    }
    return std::nullopt;
}

HighPassDesign Figures(const HighPassRequest& request, int order, double edgeHz) {
    HighPassDesign design;
    design.order = order;
    design.rippleEdgeHz = edgeHz;
    const double unmatched = Unmatched(request, order);
    double minimumToMaximum = 0.5; // |S21|^2 at the pass band's lowest over its maximum
    if (IsChebyshev(request)) {
        const double epsilonSquared = RippleFactorSquared(request.rippleDb);
        design.minus3dBHz = edgeHz / ChebyshevEdgeOverHalfPower(order, epsilonSquared);
        minimumToMaximum = 1 / (1 + epsilonSquared);
    } else {
        design.minus3dBHz = edgeHz;
    }
    const double load = PrototypeLoad(request);
    double maxDb = 10 * std::log10(4 * load) - 20 * std::log10(1 + load);
    if (IsChebyshev(request) && order % 2 == 0) {
        maxDb = std::min(0.0, maxDb + 10 * std::log10(1 + RippleFactorSquared(request.rippleDb)));
    }
    design.passBandMaxDb = maxDb;
    // 1 - K m = (1 - K) m + (1 - m), with m = minimumToMaximum: both terms positive.
    design.worstPassReturnLossDb =
        -10 * std::log10(unmatched * minimumToMaximum + (1 - minimumToMaximum));
    return design;
}

} // namespace

std::vector<DesignProblem> RequestProblems(const HighPassRequest& request) {
    std::vector<DesignProblem> problems;
    const auto add = [&problems](RequestField field, DesignFault fault, std::string message) {
        problems.push_back(Problem(field, fault, std::move(message)));
    };
    const bool rippleOk = !IsChebyshev(request) ||
                          (request.rippleDb >= kMinRippleDb && request.rippleDb <= kMaxRippleDb);
    if (!rippleOk) {
        add(RequestField::Ripple, DesignFault::InvalidValue,
            "L'ondulazione deve essere compresa tra 0,001 e 3 dB.");
    }
    if (!PositiveFinite(request.cutoffHz)) {
        add(RequestField::Cutoff, DesignFault::InvalidValue,
            "La frequenza di taglio deve essere un numero finito maggiore di zero.");
    }
    if (!request.stopBand && (request.order < 1 || request.order > kMaxOrder)) {
        add(RequestField::Order, DesignFault::InvalidValue,
            "L'ordine deve essere un numero intero da 1 a " + std::to_string(kMaxOrder) + ".");
    }
    if (request.stopBand) {
        const StopBandRequirement& stop = *request.stopBand;
        if (!PositiveFinite(stop.stopEdgeHz)) {
            add(RequestField::StopEdge, DesignFault::InvalidValue,
                "La frequenza della banda attenuata deve essere un numero finito maggiore di "
                "zero.");
        } else if (PositiveFinite(request.cutoffHz) && stop.stopEdgeHz >= request.cutoffHz) {
            add(RequestField::StopEdge, DesignFault::StopEdgeNotBelow,
                "In un passa-alto la frequenza della banda attenuata deve essere minore di quella "
                "di taglio.");
        }
        if (!std::isfinite(stop.attenuationDb)) {
            add(RequestField::StopAttenuation, DesignFault::InvalidValue,
                "L'attenuazione minima deve essere un numero finito.");
        } else if (rippleOk && !(stop.attenuationDb > LevelAtCutoffDb(request))) {
            add(RequestField::StopAttenuation, DesignFault::AttenuationTooSmall,
                "L'attenuazione minima deve superare " + LevelAtCutoffText(request) +
                    ", il livello alla frequenza di taglio.");
        }
    }
    if (!PositiveFinite(request.sourceR)) {
        add(RequestField::SourceR, DesignFault::InvalidValue,
            "La resistenza del generatore deve essere un numero finito maggiore di zero.");
    }
    if (!PositiveFinite(request.loadR)) {
        add(RequestField::LoadR, DesignFault::InvalidValue,
            "La resistenza di carico deve essere un numero finito maggiore di zero.");
    }
    return problems;
}

std::optional<int> LeastOrderMeeting(const HighPassRequest& request) {
    if (!request.stopBand || !RequestProblems(request).empty()) {
        return std::nullopt;
    }
    const int order = LeastOrderUpTo(request, kMaxOrder);
    return order <= kMaxOrder ? std::optional<int>(order) : std::nullopt;
}

DesignOutcome DesignHighPass(const HighPassRequest& request) {
    if (std::vector<DesignProblem> problems = RequestProblems(request); !problems.empty()) {
        return {std::nullopt, std::move(problems.front())};
    }
    OrderChoice choice{request.order, {}};
    if (request.stopBand) {
        auto found = OrderForStopBand(request);
        if (auto* problem = std::get_if<DesignProblem>(&found)) {
            return {std::nullopt, std::move(*problem)};
        }
        choice = std::get<OrderChoice>(std::move(found));
    }
    const int order = choice.order;
    const std::optional<std::vector<double>> g =
        PrototypeValues(request.approximation, order, request.rippleDb, PrototypeLoad(request));
    if (!g) {
        return {std::nullopt, LoadProblem(request, order, !request.stopBand)};
    }
    const double edgeHz = EdgeHz(request, order);
    HighPassDesign design = Figures(request, order, edgeHz);
    design.network = HighPassNetwork(request, *g, edgeHz);
    if (std::optional<DesignProblem> problem = ElementRangeProblem(design.network)) {
        return {std::nullopt, std::move(*problem)};
    }
    design.prototype = *g;
    design.orderNote = std::move(choice.note);
    if (request.stopBand) {
        const double attenuation = AttenuationDb(request, order, request.stopBand->stopEdgeHz);
        design.stopBand =
            StopBandFigures{attenuation, attenuation - request.stopBand->attenuationDb};
    }
    return {std::move(design), std::nullopt};
}

} // namespace lchp
