#include "designer/design_form.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace lchp {
namespace {

// A 5th-order 0.1 dB Chebyshev in T form at 1 MHz between 50 ohm.
DesignFormInput Worked() {
    DesignFormInput input;
    input.approximation = Approximation::Chebyshev;
    input.ripple = "0,1";
    input.cutoff = "1M";
    input.order = 5;
    input.sourceR = "50";
    input.loadR = "50";
    input.form = LadderForm::Tee;
    return input;
}

std::vector<RequestField> FieldsWithMessages(const FormReading& reading) {
    std::vector<RequestField> fields;
    for (std::size_t i = 0; i < kRequestFieldCount; ++i) {
        if (!reading.messages[i].empty()) {
            fields.push_back(static_cast<RequestField>(i));
        }
    }
    return fields;
}

TEST(ReadDesignFormTest, EachBadFieldGetsItsOwnMessageAndNoRequest) {
    struct Row {
        const char* name;
        void (*change)(DesignFormInput&);
        std::vector<RequestField> fields;
        const char* firstMessage; // the message of the first field
    };
    const Row rows[] = {
        {"empty cut-off",
         [](DesignFormInput& in) { in.cutoff = ""; },
         {RequestField::Cutoff},
         "Campo vuoto: scrivere un valore."},
        {"zero cut-off",
         [](DesignFormInput& in) { in.cutoff = "0"; },
         {RequestField::Cutoff},
         "La frequenza di taglio deve essere un numero finito maggiore di zero."},
        {"cut-off beyond a double",
         [](DesignFormInput& in) { in.cutoff = "1e400"; },
         {RequestField::Cutoff},
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"negative source",
         [](DesignFormInput& in) { in.sourceR = "-50"; },
         {RequestField::SourceR},
         "La resistenza del generatore deve essere un numero finito maggiore di zero."},
        {"load not a number",
         [](DesignFormInput& in) { in.loadR = "abc"; },
         {RequestField::LoadR},
         "«abc» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"load in the wrong unit",
         [](DesignFormInput& in) { in.loadR = "50 H"; },
         {RequestField::LoadR},
         "Unità sbagliata: «H» qui non vale, il valore è in Ω."},
        {"ripple out of range",
         [](DesignFormInput& in) { in.ripple = "5"; },
         {RequestField::Ripple},
         "L'ondulazione deve essere compresa tra 0,001 e 3 dB."},
        {"stop edge above the cut-off",
         [](DesignFormInput& in) {
             in.order.reset();
             in.stopEdge = "2M";
             in.stopAttenuation = "40";
         },
         {RequestField::StopEdge},
         "In un passa-alto la frequenza della banda attenuata deve essere minore di quella di "
         "taglio."},
        {"stop attenuation not above the ripple",
         [](DesignFormInput& in) {
             in.order.reset();
             in.stopEdge = "500k";
             in.stopAttenuation = "0,05";
         },
         {RequestField::StopAttenuation},
         "L'attenuazione minima deve superare 0,1 dB, il livello alla frequenza di taglio."},
        {"order from a stop band that is not given",
         [](DesignFormInput& in) { in.order.reset(); },
         {RequestField::StopEdge, RequestField::StopAttenuation},
         "Campo vuoto: per scegliere l'ordine dai requisiti servono la frequenza e "
         "l'attenuazione della banda attenuata."},
        {"fixed order with half a stop band",
         [](DesignFormInput& in) { in.stopEdge = "500k"; },
         {RequestField::StopAttenuation},
         "Campo vuoto: con un ordine fisso la frequenza e l'attenuazione della banda attenuata "
         "vanno date insieme, o lasciate vuote entrambe."},
        {"fixed order with a stop edge above the cut-off",
         [](DesignFormInput& in) {
             in.stopEdge = "3M";
             in.stopAttenuation = "30";
         },
         {RequestField::StopEdge},
         "In un passa-alto la frequenza della banda attenuata deve essere minore di quella di "
         "taglio."},
        {"order beyond the maximum",
         [](DesignFormInput& in) { in.order = 21; },
         {RequestField::Order},
         "L'ordine deve essere un numero intero da 1 a 20."},
        {"every field at once",
         [](DesignFormInput& in) {
             in.ripple = "";
             in.cutoff = "x";
             in.sourceR = "0";
             in.loadR = "-1";
         },
         {RequestField::Ripple, RequestField::Cutoff, RequestField::SourceR, RequestField::LoadR},
         "Campo vuoto: scrivere un valore."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesignFormInput input = Worked();
        row.change(input);
        const FormReading reading = ReadDesignForm(input);
        EXPECT_FALSE(reading.request.has_value());
        EXPECT_EQ(FieldsWithMessages(reading), row.fields);
        ASSERT_FALSE(row.fields.empty());
        EXPECT_EQ(reading.messages[Slot(row.fields.front())], row.firstMessage);
        // Nothing is designed from a form with a bad field.
        const FormDesign designed = DesignFromForm(input);
        EXPECT_FALSE(designed.design.has_value());
        EXPECT_FALSE(designed.problem.has_value());
    }
}

TEST(ReadDesignFormTest, FieldsAButterworthDoesNotReadStaySilent) {
    DesignFormInput input = Worked();
    input.approximation = Approximation::Butterworth;
    input.ripple = "abc";
    const FormReading reading = ReadDesignForm(input);
    EXPECT_TRUE(FieldsWithMessages(reading).empty());
    ASSERT_TRUE(reading.request.has_value());
}

TEST(ReadDesignFormTest, SoundFormGivesTheRequestItSays) {
    DesignFormInput input = Worked();
    input.cutoff = "2,5 MHz";
    input.sourceR = "50 Ω";
    input.loadR = "0,1k";
    input.stopEdge = "1,2M";
    input.stopAttenuation = "30 dB";
    const FormReading reading = ReadDesignForm(input);
    ASSERT_TRUE(reading.request.has_value());
    const HighPassRequest& request = *reading.request;
    EXPECT_EQ(request.approximation, Approximation::Chebyshev);
    EXPECT_EQ(request.rippleDb, 0.1);
    EXPECT_EQ(request.cutoffHz, 2.5e6);
    EXPECT_EQ(request.order, 5);
    EXPECT_EQ(request.sourceR, 50);
    EXPECT_EQ(request.loadR, 100);
    EXPECT_EQ(request.form, LadderForm::Tee);
    // With a fixed order the stop band is kept for the figures, not handed to the synthesis.
    EXPECT_FALSE(request.stopBand.has_value());
    ASSERT_TRUE(reading.stopBand.has_value());
    EXPECT_EQ(reading.stopBand->stopEdgeHz, 1.2e6);
    EXPECT_EQ(reading.stopBand->attenuationDb, 30);

    input.order.reset();
    const FormReading chosen = ReadDesignForm(input);
    ASSERT_TRUE(chosen.request.has_value());
    ASSERT_TRUE(chosen.request->stopBand.has_value());
    EXPECT_EQ(chosen.request->stopBand->stopEdgeHz, 1.2e6);
}

TEST(ReadBackTest, WhatEachFieldReadsAs) {
    EXPECT_EQ(ReadBack("1M", InputUnit::Hertz), "= 1,000 MHz");
    EXPECT_EQ(ReadBack("2,2k", InputUnit::Ohm), "= 2,200 k\u03A9");
    EXPECT_EQ(ReadBack("1.000", InputUnit::Hertz), "= 1,000 Hz");
    EXPECT_EQ(ReadBack("0,1", InputUnit::Decibel), "= 0,1 dB");
    EXPECT_EQ(ReadBack("abc", InputUnit::Hertz), "");
}

TEST(DesignFromFormTest, WorkedChebyshevTee) {
    const FormDesign result = DesignFromForm(Worked());
    ASSERT_TRUE(result.design.has_value());
    EXPECT_FALSE(result.problem.has_value());
    const auto& elements = result.design->network.elements;
    ASSERT_EQ(elements.size(), 5U);
    // T: series capacitors at 1, 3, 5 and two shunt inductors between them.
    for (std::size_t i = 0; i < elements.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(elements[i].placement, i % 2 == 0 ? Placement::Series : Placement::Shunt);
        EXPECT_EQ(elements[i].kind, i % 2 == 0 ? ElementKind::Capacitor : ElementKind::Inductor);
    }
    // The handbooks' g1 = 1.1468 of the 0.1 dB, N = 5 prototype: C1 = 1 / (2 pi fc g1 R).
    EXPECT_NEAR(elements[0].value, 1 / (2 * 3.141592653589793 * 1e6 * 1.1468 * 50), 3e-4 * 2.8e-9);
}

TEST(DesignFromFormTest, UnrealisableLoadOffersAlternativesThatEachDesign) {
    struct Row {
        const char* name;
        Approximation approximation;
        int order;
        LadderForm form;
    };
    const Row rows[] = {
        {"even Chebyshev pi", Approximation::Chebyshev, 4, LadderForm::Pi},
        {"even Chebyshev T", Approximation::Chebyshev, 6, LadderForm::Tee},
        {"highest even order", Approximation::Chebyshev, 20, LadderForm::Pi},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DesignFormInput input = Worked();
        input.approximation = row.approximation;
        input.order = row.order;
        input.form = row.form;
        const FormDesign result = DesignFromForm(input);
        ASSERT_FALSE(result.design.has_value());
        ASSERT_TRUE(result.problem.has_value());
        EXPECT_EQ(result.problem->fault, DesignFault::LoadNotRealisable);
        EXPECT_EQ(result.reading.messages[Slot(RequestField::LoadR)], result.problem->message);
        ASSERT_FALSE(result.problem->alternatives.empty());
        for (const DesignAlternative& alternative : result.problem->alternatives) {
            SCOPED_TRACE(alternative.label);
            const DesignFormInput applied = ApplyAlternative(input, alternative.request);
            const FormDesign again = DesignFromForm(applied);
            ASSERT_TRUE(again.design.has_value())
                << (again.problem ? again.problem->message : "a field message");
            // The fields read back as the very request the alternative stands for.
            ASSERT_TRUE(again.reading.request.has_value());
            EXPECT_EQ(again.reading.request->loadR, alternative.request.loadR);
            EXPECT_EQ(again.reading.request->form, alternative.request.form);
            EXPECT_EQ(again.reading.request->order, alternative.request.order);
        }
    }
}

TEST(DesignFromFormTest, OrderFromTheStopBand) {
    DesignFormInput input = Worked();
    input.order.reset();
    input.stopEdge = "500k";
    input.stopAttenuation = "30";
    const FormDesign result = DesignFromForm(input);
    ASSERT_TRUE(result.design.has_value());
    // Chebyshev 0.1 dB: the attenuation at fc / 2 is 10 log10(1 + eps^2 cosh^2(N acosh 2)),
    // 23.4 dB for N = 4, 34.8 dB for N = 5 and 46.3 dB for N = 6.
    EXPECT_EQ(result.design->order, 5);
    EXPECT_TRUE(result.design->orderNote.empty());

    // 6 would do, but an even order cannot end on RL = RS: the next odd one, and a note.
    input.stopAttenuation = "40";
    const FormDesign raised = DesignFromForm(input);
    ASSERT_TRUE(raised.design.has_value());
    EXPECT_EQ(raised.design->order, 7);
    EXPECT_FALSE(raised.design->orderNote.empty());

    input.stopAttenuation = "400";
    const FormDesign tooMuch = DesignFromForm(input);
    ASSERT_TRUE(tooMuch.problem.has_value());
    EXPECT_EQ(tooMuch.problem->fault, DesignFault::OrderBeyondMaximum);
    EXPECT_EQ(tooMuch.reading.messages[Slot(RequestField::StopAttenuation)],
              tooMuch.problem->message);
}

} // namespace
} // namespace lchp
