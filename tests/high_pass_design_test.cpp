#include "filter/ladder_network.h"
#include "synthesis/high_pass_design.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace lchp {
namespace {

constexpr double kRipples[] = {0.001, 0.01, 0.1, 0.5, 1, 3};

// 10 log10(1 + c e^(2t)) without overflow.
double LogOnePlus(double c, double twiceT) {
    return twiceT > 600 ? 10 * std::log10(c) + 10 * twiceT / std::numbers::ln10
                        : 10 * std::log10(1 + c * std::exp(twiceT));
}

// The attenuation under the pass band's maximum the textbook response has at x = edge / f, dB:
// 10 log10(1 + eps^2 T_N^2(x)) (Chebyshev, eps from the ripple) or 10 log10(1 + x^(2N)).
double TextbookAttenuationDb(Approximation approximation, double rippleDb, int order, double x) {
    if (approximation == Approximation::Butterworth) {
        return LogOnePlus(1, 2 * order * std::log(x));
    }
    const double epsilonSquared = std::expm1(rippleDb * std::log(10.0) / 10);
    if (x <= 1) {
        const double t = std::cos(order * std::acos(x));
        return 10 * std::log10(1 + epsilonSquared * t * t);
    }
    // cosh^2(u) = e^(2u) (1 + e^(-2u))^2 / 4
    const double u = order * std::acosh(x);
    const double tail = 1 + std::exp(-2 * u);
    return LogOnePlus(epsilonSquared * tail * tail / 4, 2 * u);
}

// The largest |S21|^2 a lossless ladder can pass between the two resistances, and the even-order
// equal-ripple response's peaks above its value as f grows.
double TextbookPeak(const HighPassRequest& request, int order) {
    const double r = request.loadR / request.sourceR;
    double K = 4 * r / ((1 + r) * (1 + r));
    if (request.approximation == Approximation::Chebyshev && order % 2 == 0) {
        K *= 1 + std::expm1(request.rippleDb * std::log(10.0) / 10);
    }
    return std::min(K, 1.0);
}

std::vector<double> LogSpaced(double first, double last, int count) {
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(first * std::pow(last / first, static_cast<double>(i) / (count - 1)));
    }
    return values;
}

HighPassRequest Request(Approximation approximation, double rippleDb, int order, LadderForm form,
                        double loadR) {
    HighPassRequest request;
    request.approximation = approximation;
    request.rippleDb = rippleDb;
    request.order = order;
    request.form = form;
    request.cutoffHz = 1e6;
    request.sourceR = 50;
    request.loadR = loadR;
    return request;
}

// Whether an even order can end on ratio = RL / RS in the form: at most 1 / rn for Pi, at least
// rn for Tee, rn = the even-order load ratio of the approximation (1 for Butterworth).
// The limit itself counts as inside, whatever its last bit.
bool EvenOrderAllows(LadderForm form, double ratio, double rn) {
    return form == LadderForm::Pi ? ratio <= (1 + 1e-9) / rn : ratio >= rn * (1 - 1e-9);
}

// |S21|^2 of every design, from the ladder model, against the textbook response: Butterworth and
// Chebyshev of six ripples, N = 1 to 20, both forms, equal and unequal terminations (those an even
// order cannot reach are refused instead), over six decades around the cut-off.
TEST(HighPassDesignTest, LadderFollowsTheTextbookResponse) {
    double worstRelative = 0;
    double worstDb = 0;
    int designs = 0;
    for (const Approximation approximation :
         {Approximation::Butterworth, Approximation::Chebyshev}) {
        const bool chebyshev = approximation == Approximation::Chebyshev;
        for (const double rippleDb :
             chebyshev ? std::vector<double>(std::begin(kRipples), std::end(kRipples))
                       : std::vector<double>{0.1}) {
            const double rn = chebyshev
                                  ? std::pow(std::sqrt(std::expm1(rippleDb * std::log(10.0) / 10)) +
                                                 std::sqrt(std::pow(10.0, rippleDb / 10)),
                                             2)
                                  : 1.0;
            for (int order = 1; order <= kMaxOrder; ++order) {
                for (const LadderForm form : {LadderForm::Pi, LadderForm::Tee}) {
                    for (const double ratio :
                         {1.0, 0.5, 2.0, 0.1, 10.0, 1e-4, 1e4, 0.999, 1 / rn, rn}) {
                        SCOPED_TRACE(testing::Message()
                                     << (chebyshev ? "Chebyshev " : "Butterworth ") << rippleDb
                                     << " dB N " << order << (form == LadderForm::Pi ? " pi" : " T")
                                     << " RL/RS " << ratio);
                        const HighPassRequest request =
                            Request(approximation, rippleDb, order, form, 50 * ratio);
                        const DesignOutcome outcome = DesignHighPass(request);
                        const bool realisable = order % 2 == 1 || EvenOrderAllows(form, ratio, rn);
                        ASSERT_EQ(outcome.design.has_value(), realisable)
                            << (outcome.problem ? outcome.problem->message : "");
                        if (!outcome.design) {
                            EXPECT_EQ(outcome.problem->fault, DesignFault::LoadNotRealisable);
                            continue;
                        }
                        ++designs;
                        const HighPassDesign& design = *outcome.design;
                        ASSERT_EQ(design.network.elements.size(), static_cast<std::size_t>(order));
                        const LadderElement& first = design.network.elements.front();
                        EXPECT_EQ(first.placement,
                                  form == LadderForm::Pi ? Placement::Shunt : Placement::Series);
                        const double K = TextbookPeak(request, order);
                        EXPECT_NEAR(design.passBandMaxDb, 10 * std::log10(K), 1e-12);
                        for (const double f : LogSpaced(1e3, 1e9, 241)) {
                            const double attenuation = TextbookAttenuationDb(
                                approximation, rippleDb, order, design.rippleEdgeHz / f);
                            const double expectedDb = 10 * std::log10(K) - attenuation;
                            const NetworkSample sample = NetworkSampleAt(design.network, f);
                            const double dBError = std::abs(sample.s21Db - expectedDb);
                            EXPECT_LE(dBError, 1e-9) << "f " << f;
                            worstDb = std::max(worstDb, dBError);
                            if (expectedDb > -2500) {
                                const double expected = std::pow(10.0, expectedDb / 10);
                                const double power = std::norm(ScatteringAt(design.network, f).s21);
                                const double relative = std::abs(power - expected) / expected;
                                EXPECT_LE(relative, 1e-12) << "f " << f;
                                worstRelative = std::max(worstRelative, relative);
                            }
                        }
                    }
                }
            }
        }
    }
    EXPECT_GT(designs, 400);
    RecordProperty("designs", designs);
    RecordProperty("worst_relative_S21_squared", testing::PrintToString(worstRelative));
    RecordProperty("worst_S21_dB", testing::PrintToString(worstDb));
    std::cout << designs << " designs; worst |S21|^2 relative difference " << worstRelative
              << ", worst S21 difference " << worstDb << " dB\n";
}

double S21Db(const HighPassDesign& design, double f) {
    return NetworkSampleAt(design.network, f).s21Db;
}

// What the cut-off names: Butterworth's -3 dB, Chebyshev's ripple edge or, on request, its
// -3 dB point; the other frequency is reported, and the ladder's own level confirms both.
TEST(HighPassDesignTest, CutoffMeanings) {
    struct Row {
        const char* name;
        Approximation approximation;
        CutoffMeaning meaning;
        int order;
        LadderForm form;
    };
    const Row rows[] = {
        {"Butterworth N 4 pi", Approximation::Butterworth, CutoffMeaning::RippleEdge, 4,
         LadderForm::Pi},
        {"Chebyshev ripple edge N 5 T", Approximation::Chebyshev, CutoffMeaning::RippleEdge, 5,
         LadderForm::Tee},
        {"Chebyshev -3 dB N 5 T", Approximation::Chebyshev, CutoffMeaning::Minus3dB, 5,
         LadderForm::Tee},
        {"Chebyshev -3 dB N 13 pi", Approximation::Chebyshev, CutoffMeaning::Minus3dB, 13,
         LadderForm::Pi},
    };
    const double halfPowerDb = 10 * std::log10(0.5);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HighPassRequest request = Request(row.approximation, 0.5, row.order, row.form, 50);
        request.cutoffMeaning = row.meaning;
        const DesignOutcome outcome = DesignHighPass(request);
        ASSERT_TRUE(outcome.design);
        const HighPassDesign& design = *outcome.design;
        EXPECT_NEAR(S21Db(design, design.minus3dBHz), halfPowerDb, 1e-10);
        if (row.approximation == Approximation::Butterworth) {
            EXPECT_EQ(design.minus3dBHz, 1e6);
            EXPECT_EQ(design.rippleEdgeHz, 1e6);
            continue;
        }
        EXPECT_NEAR(S21Db(design, design.rippleEdgeHz), -0.5, 1e-10);
        EXPECT_LT(design.minus3dBHz, design.rippleEdgeHz);
        if (row.meaning == CutoffMeaning::RippleEdge) {
            EXPECT_EQ(design.rippleEdgeHz, 1e6);
        } else {
            EXPECT_NEAR(design.minus3dBHz, 1e6, 1e-9);
        }
        // Above the ripple edge the level stays within the ripple; the worst return loss is
        // where it dips lowest.
        double lowest = 0;
        for (const double f : LogSpaced(design.rippleEdgeHz, 100 * design.rippleEdgeHz, 20001)) {
            lowest = std::min(lowest, S21Db(design, f));
        }
        EXPECT_NEAR(lowest, -0.5, 1e-6);
        EXPECT_NEAR(design.worstPassReturnLossDb, -10 * std::log10(1 - std::pow(10, -0.05)), 1e-12);
    }
}

// The example of the issue: fifth-order 0.1 dB Chebyshev T at 1 MHz between 50 ohm, from the
// published prototype 1.1468 1.3712 1.9750 (series C = 1 / (omega g R), shunt L = R / (omega g)).
TEST(HighPassDesignTest, FifthOrderChebyshevTee) {
    HighPassRequest request = Request(Approximation::Chebyshev, 0.1, 5, LadderForm::Tee, 50);
    const DesignOutcome outcome = DesignHighPass(request);
    ASSERT_TRUE(outcome.design);
    const double omega = 2 * std::numbers::pi * 1e6;
    const double g[] = {1.1468, 1.3712, 1.9750, 1.3712, 1.1468};
    const std::vector<LadderElement>& elements = outcome.design->network.elements;
    ASSERT_EQ(elements.size(), 5U);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(Designator(outcome.design->network, i));
        const bool series = i % 2 == 0;
        EXPECT_EQ(elements[i].kind, series ? ElementKind::Capacitor : ElementKind::Inductor);
        EXPECT_EQ(elements[i].placement, series ? Placement::Series : Placement::Shunt);
        const double expected = series ? 1 / (omega * g[i] * 50) : 50 / (omega * g[i]);
        EXPECT_NEAR(elements[i].value, expected, 1e-4 / g[i] * expected);
    }
    EXPECT_EQ(Designator(outcome.design->network, 0), "C1");
    EXPECT_EQ(Designator(outcome.design->network, 1), "L2");
}

// Even orders a ladder cannot end on the requested load: one sentence naming why, and
// alternatives that each design.
TEST(HighPassDesignTest, UnrealisableLoadsAreRefusedWithWorkingAlternatives) {
    struct Row {
        const char* name;
        Approximation approximation;
        double rippleDb;
        int order;
        LadderForm form;
        double loadR;
        const char* message;
        std::vector<std::string> labels;
    };
    const Row rows[] = {
        {"Chebyshev 0.5 dB N 4 pi, RL = RS",
         Approximation::Chebyshev,
         0.5,
         4,
         LadderForm::Pi,
         50,
         "Un Chebyshev di ordine pari non si pu\u00F2 realizzare con RL = RS: richiede RL \u2264 "
         "25,20 \u03A9 in forma \u03C0 o RL \u2265 99,21 \u03A9 in forma T.",
         {"RL = 25,20 \u03A9", "Forma T con RL = 99,21 \u03A9", "N = 5"}},
        {"Chebyshev 0.1 dB N 20 T, RL a little above RS",
         Approximation::Chebyshev,
         0.1,
         20,
         LadderForm::Tee,
         60,
         "Un Chebyshev di ordine pari con ondulazione di 0,1 dB richiede RL \u2264 36,89 \u03A9 "
         "in forma \u03C0 o RL \u2265 67,77 \u03A9 in forma T.",
         {"RL = 67,77 \u03A9", "Forma \u03C0 con RL = 36,89 \u03A9", "N = 19"}},
        {"Chebyshev 1 dB N 2 T, RL far below RS",
         Approximation::Chebyshev,
         1,
         2,
         LadderForm::Tee,
         5,
         "Un Chebyshev di ordine pari con ondulazione di 1 dB richiede RL \u2264 18,79 \u03A9 "
         "in forma \u03C0 o RL \u2265 133,0 \u03A9 in forma T.",
         {"RL = 133,0 \u03A9", "Forma \u03C0", "N = 3"}},
        {"Butterworth N 6 pi, RL above RS",
         Approximation::Butterworth,
         0.1,
         6,
         LadderForm::Pi,
         75,
         "Con N pari la forma \u03C0 richiede RL \u2264 RS (50,00 \u03A9): con un carico "
         "maggiore serve la forma T.",
         {"RL = 50,00 \u03A9", "Forma T", "N = 7"}},
        {"Butterworth N 2 T, RL below RS",
         Approximation::Butterworth,
         0.1,
         2,
         LadderForm::Tee,
         10,
         "Con N pari la forma T richiede RL \u2265 RS (50,00 \u03A9): con un carico minore "
         "serve la forma \u03C0.",
         {"RL = 50,00 \u03A9", "Forma \u03C0", "N = 3"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HighPassRequest request =
            Request(row.approximation, row.rippleDb, row.order, row.form, row.loadR);
        const DesignOutcome outcome = DesignHighPass(request);
        ASSERT_FALSE(outcome.design);
        ASSERT_TRUE(outcome.problem);
        EXPECT_EQ(outcome.problem->field, RequestField::LoadR);
        EXPECT_EQ(outcome.problem->fault, DesignFault::LoadNotRealisable);
        EXPECT_EQ(outcome.problem->message, row.message);
        std::vector<std::string> labels;
        for (const DesignAlternative& alternative : outcome.problem->alternatives) {
            labels.push_back(alternative.label);
            const DesignOutcome alternativeOutcome = DesignHighPass(alternative.request);
            EXPECT_TRUE(alternativeOutcome.design)
                << alternative.label << ": " << alternativeOutcome.problem->message;
        }
        EXPECT_EQ(labels, row.labels);
    }
}

// The least order meeting a stop band, checked on the ladder itself: it meets the attenuation at
// the stop edge and one order less does not. An even order the terminations rule out is passed
// over for the next, and said so.
TEST(HighPassDesignTest, OrderFromAStopBand) {
    struct Row {
        const char* name;
        Approximation approximation;
        CutoffMeaning meaning;
        double rippleDb;
        double stopEdgeHz;
        double attenuationDb;
        LadderForm form;
        double loadR;
        bool raised; // the least order is even and unrealisable here
    };
    const Row rows[] = {
        {"Butterworth 40 dB at fp/3", Approximation::Butterworth, CutoffMeaning::RippleEdge, 0,
         1e6 / 3, 40, LadderForm::Pi, 50, false},
        {"Chebyshev 0.1 dB, 60 dB at fp/2, matched", Approximation::Chebyshev,
         CutoffMeaning::RippleEdge, 0.1, 5e5, 60, LadderForm::Tee, 50, true},
        {"Chebyshev 0.5 dB, 30 dB at fp/2, matched", Approximation::Chebyshev,
         CutoffMeaning::RippleEdge, 0.5, 5e5, 30, LadderForm::Pi, 50, true},
        {"Chebyshev 1 dB at -3 dB, 50 dB at 0.4 fc, 10 ohm load", Approximation::Chebyshev,
         CutoffMeaning::Minus3dB, 1, 4e5, 50, LadderForm::Pi, 10, false},
        {"Chebyshev 0.01 dB, 60 dB at fp/1.5, 200 ohm load T", Approximation::Chebyshev,
         CutoffMeaning::RippleEdge, 0.01, 1e6 / 1.5, 60, LadderForm::Tee, 200, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HighPassRequest request = Request(row.approximation, row.rippleDb, 0, row.form, row.loadR);
        request.cutoffMeaning = row.meaning;
        request.stopBand = StopBandRequirement{row.stopEdgeHz, row.attenuationDb};
        const std::optional<int> least = LeastOrderMeeting(request);
        ASSERT_TRUE(least);
        const DesignOutcome outcome = DesignHighPass(request);
        ASSERT_TRUE(outcome.design) << outcome.problem->message;
        const HighPassDesign& design = *outcome.design;
        EXPECT_EQ(design.order, row.raised ? *least + 1 : *least);
        EXPECT_EQ(design.orderNote.empty(), !row.raised) << design.orderNote;
        ASSERT_TRUE(design.stopBand);
        const double attenuation = design.passBandMaxDb - S21Db(design, row.stopEdgeHz);
        EXPECT_NEAR(design.stopBand->attenuationDb, attenuation, 1e-9);
        EXPECT_NEAR(design.stopBand->marginDb, attenuation - row.attenuationDb, 1e-9);
        EXPECT_GE(design.stopBand->marginDb, 0);
        // One order less, with terminations it can end on, falls short.
        HighPassRequest fewer = request;
        fewer.stopBand.reset();
        fewer.order = *least - 1;
        fewer.loadR = 50;
        if (fewer.order >= 1) {
            if (row.approximation == Approximation::Chebyshev && fewer.order % 2 == 0) {
                fewer.loadR = 50 * (fewer.form == LadderForm::Pi ? 0.1 : 10);
            }
            const DesignOutcome lower = DesignHighPass(fewer);
            ASSERT_TRUE(lower.design) << lower.problem->message;
            EXPECT_LT(lower.design->passBandMaxDb - S21Db(*lower.design, row.stopEdgeHz),
                      row.attenuationDb);
        }
    }
}

// Every field that cannot be used: its own sentence next to its field, and no design.
TEST(HighPassDesignTest, BadFieldsAreNamedAndNothingIsDesigned) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto ripple = "L'ondulazione deve essere compresa tra 0,001 e 3 dB.";
    const auto cutoff = "La frequenza di taglio deve essere un numero finito maggiore di zero.";
    const auto source =
        "La resistenza del generatore deve essere un numero finito maggiore di zero.";
    const auto load = "La resistenza di carico deve essere un numero finito maggiore di zero.";
    const auto stopEdge =
        "La frequenza della banda attenuata deve essere un numero finito maggiore di zero.";
    struct ValueRow {
        const char* name;
        double value;
        void (*change)(HighPassRequest&, double);
        RequestField field;
        DesignFault fault;
        const char* message;
    };
    const auto setRipple = [](HighPassRequest& r, double v) { r.rippleDb = v; };
    const auto setCutoff = [](HighPassRequest& r, double v) { r.cutoffHz = v; };
    const auto setOrder = [](HighPassRequest& r, double v) { r.order = static_cast<int>(v); };
    const auto setSource = [](HighPassRequest& r, double v) { r.sourceR = v; };
    const auto setLoad = [](HighPassRequest& r, double v) { r.loadR = v; };
    const auto setStopEdge = [](HighPassRequest& r, double v) {
        r.stopBand = StopBandRequirement{v, 40};
    };
    const auto setAttenuation = [](HighPassRequest& r, double v) {
        r.stopBand = StopBandRequirement{5e5, v};
    };
    const auto setButterworthAttenuation = [](HighPassRequest& r, double v) {
        r.approximation = Approximation::Butterworth;
        r.stopBand = StopBandRequirement{5e5, v};
    };
    const ValueRow rows[] = {
        {"Butterworth attenuation at the half-power level", 3, setButterworthAttenuation,
         RequestField::StopAttenuation, DesignFault::AttenuationTooSmall,
         "L'attenuazione minima deve superare 3,01 dB, il livello alla frequenza di taglio."},
        {"ripple 0", 0, setRipple, RequestField::Ripple, DesignFault::InvalidValue, ripple},
        {"ripple below 0.001", 0.0009, setRipple, RequestField::Ripple, DesignFault::InvalidValue,
         ripple},
        {"ripple above 3", 3.01, setRipple, RequestField::Ripple, DesignFault::InvalidValue,
         ripple},
        {"ripple NaN", nan, setRipple, RequestField::Ripple, DesignFault::InvalidValue, ripple},
        {"cut-off 0", 0, setCutoff, RequestField::Cutoff, DesignFault::InvalidValue, cutoff},
        {"cut-off negative", -1e6, setCutoff, RequestField::Cutoff, DesignFault::InvalidValue,
         cutoff},
        {"cut-off infinite", inf, setCutoff, RequestField::Cutoff, DesignFault::InvalidValue,
         cutoff},
        {"order 0", 0, setOrder, RequestField::Order, DesignFault::InvalidValue,
         "L'ordine deve essere un numero intero da 1 a 20."},
        {"order 21", 21, setOrder, RequestField::Order, DesignFault::InvalidValue,
         "L'ordine deve essere un numero intero da 1 a 20."},
        {"source 0", 0, setSource, RequestField::SourceR, DesignFault::InvalidValue, source},
        {"source negative", -50, setSource, RequestField::SourceR, DesignFault::InvalidValue,
         source},
        {"load infinite", inf, setLoad, RequestField::LoadR, DesignFault::InvalidValue, load},
        {"load NaN", nan, setLoad, RequestField::LoadR, DesignFault::InvalidValue, load},
        {"stop edge 0", 0, setStopEdge, RequestField::StopEdge, DesignFault::InvalidValue,
         stopEdge},
        {"stop edge NaN", nan, setStopEdge, RequestField::StopEdge, DesignFault::InvalidValue,
         stopEdge},
        {"stop edge at the cut-off", 1e6, setStopEdge, RequestField::StopEdge,
         DesignFault::StopEdgeNotBelow,
         "In un passa-alto la frequenza della banda attenuata deve essere minore di quella di "
         "taglio."},
        {"stop edge above the cut-off", 2e6, setStopEdge, RequestField::StopEdge,
         DesignFault::StopEdgeNotBelow,
         "In un passa-alto la frequenza della banda attenuata deve essere minore di quella di "
         "taglio."},
        {"attenuation NaN", nan, setAttenuation, RequestField::StopAttenuation,
         DesignFault::InvalidValue, "L'attenuazione minima deve essere un numero finito."},
        {"attenuation infinite", inf, setAttenuation, RequestField::StopAttenuation,
         DesignFault::InvalidValue, "L'attenuazione minima deve essere un numero finito."},
        {"attenuation equal to the ripple", 0.5, setAttenuation, RequestField::StopAttenuation,
         DesignFault::AttenuationTooSmall,
         "L'attenuazione minima deve superare 0,5 dB, il livello alla frequenza di taglio."},
        {"attenuation below the ripple", -3, setAttenuation, RequestField::StopAttenuation,
         DesignFault::AttenuationTooSmall,
         "L'attenuazione minima deve superare 0,5 dB, il livello alla frequenza di taglio."},
        {"attenuation needing N beyond 20", 400, setAttenuation, RequestField::StopAttenuation,
         DesignFault::OrderBeyondMaximum,
         "La banda attenuata richiede N = 37, oltre il massimo di 20: abbassare la frequenza "
         "della banda attenuata o ridurre l'attenuazione minima."},
        {"attenuation needing N beyond any count", 1e300, setAttenuation,
         RequestField::StopAttenuation, DesignFault::OrderBeyondMaximum,
         "La banda attenuata richiede N = pi\u00F9 di 10000, oltre il massimo di 20: abbassare "
         "la frequenza della banda attenuata o ridurre l'attenuazione minima."},
        {"elements beyond the double range", 1e-300, setCutoff, RequestField::Cutoff,
         DesignFault::ElementsOutOfRange,
         "Con questa frequenza di taglio e queste resistenze L1 varrebbe 4,665e300 H, fuori "
         "dal campo da 1e-300 a 1e300 dei valori calcolabili."},
    };
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(row.name);
        HighPassRequest request = Request(Approximation::Chebyshev, 0.5, 5, LadderForm::Pi, 50);
        row.change(request, row.value);
        const DesignOutcome outcome = DesignHighPass(request);
        EXPECT_FALSE(outcome.design);
        ASSERT_TRUE(outcome.problem);
        EXPECT_EQ(outcome.problem->field, row.field);
        EXPECT_EQ(outcome.problem->fault, row.fault);
        EXPECT_EQ(outcome.problem->message, row.message);
    }
}

// A window shows every bad field at once: each gets its own sentence.
TEST(HighPassDesignTest, EveryBadFieldIsListed) {
    HighPassRequest request = Request(Approximation::Chebyshev, 7, 5, LadderForm::Pi, -1);
    request.cutoffHz = std::numeric_limits<double>::quiet_NaN();
    request.stopBand = StopBandRequirement{0, 40};
    std::vector<RequestField> fields;
    for (const DesignProblem& problem : RequestProblems(request)) {
        fields.push_back(problem.field);
    }
    EXPECT_EQ(fields, (std::vector<RequestField>{RequestField::Ripple, RequestField::Cutoff,
                                                 RequestField::StopEdge, RequestField::LoadR}));
    EXPECT_TRUE(
        RequestProblems(Request(Approximation::Butterworth, 7, 5, LadderForm::Pi, 50)).empty());
}

} // namespace
} // namespace lchp
