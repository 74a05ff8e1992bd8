#include "filter/engineering_input.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace lchp {
namespace {

TEST(ReadEngineeringTest, AcceptedTexts) {
    struct Row {
        const char* name;
        const char* text;
        InputUnit unit;
        double value; // the literal the text stands for: the reader must give this very double
    };
    const Row rows[] = {
        {"plain integer", "50", InputUnit::Ohm, 50},
        {"decimal comma with kilo", "2,2k", InputUnit::Ohm, 2.2e3},
        {"decimal point with nano", "4.7n", InputUnit::Farad, 4.7e-9},
        {"mega", "1M", InputUnit::Hertz, 1e6},
        {"exponent", "1e3", InputUnit::Hertz, 1e3},
        {"upper-case exponent with sign", "2,5E-3", InputUnit::Henry, 2.5e-3},
        {"exponent and prefix together", "1.5e2k", InputUnit::Hertz, 1.5e5},
        {"pico", "3,3p", InputUnit::Farad, 3.3e-12},
        {"micro as u", "10u", InputUnit::Henry, 10e-6},
        {"micro sign", "10\u00B5H", InputUnit::Henry, 10e-6},
        {"greek mu", "10\u03BCH", InputUnit::Henry, 10e-6},
        {"milli", "100m", InputUnit::Henry, 0.1},
        {"giga with unit", "1,2GHz", InputUnit::Hertz, 1.2e9},
        {"meg as SPICE writes it", "1meg", InputUnit::Hertz, 1e6},
        {"MEG", "2.2MEG", InputUnit::Ohm, 2.2e6},
        {"Meg before a unit", "1Megohm", InputUnit::Ohm, 1e6},
        {"unit without prefix", "50 Hz", InputUnit::Hertz, 50},
        {"blank before the prefix", "2,2 kΩ", InputUnit::Ohm, 2.2e3},
        {"ohm sign", "75\u2126", InputUnit::Ohm, 75},
        {"ohm written out", "1kohm", InputUnit::Ohm, 1e3},
        {"Ohm capitalised", "1 kOhm", InputUnit::Ohm, 1e3},
        {"dB", "0,1 dB", InputUnit::Decibel, 0.1},
        {"blanks around", "  \t1,5k\u00A0 ", InputUnit::Hertz, 1.5e3},
        {"leading separator", ",5", InputUnit::Decibel, 0.5},
        {"trailing separator", "5.", InputUnit::Decibel, 5},
        {"plus sign", "+12", InputUnit::Decibel, 12},
        {"minus sign read for the field to judge", "-3", InputUnit::Ohm, -3},
        {"typographic minus", "\u22123k", InputUnit::Ohm, -3e3},
        {"zero", "0", InputUnit::Hertz, 0},
        {"prefix rounds once, not twice", "0,3n", InputUnit::Farad, 0.3e-9},
        {"just above halfway between two doubles rounds up",
         "1.000000000000000111022302462515654043", InputUnit::Ohm, 1.0000000000000002},
        {"just below halfway rounds down", "1.000000000000000111022302462515654042", InputUnit::Ohm,
         1.0},
        {"largest double", "1.7976931348623157e308", InputUnit::Hertz,
         std::numeric_limits<double>::max()},
        {"largest double through a prefix", "1.7976931348623157e299G", InputUnit::Hertz,
         std::numeric_limits<double>::max()},
        {"smallest normal double", "2.2250738585072014e-308", InputUnit::Farad,
         std::numeric_limits<double>::min()},
        {"huge exponent of zero", "0e99999999999999999999", InputUnit::Hertz, 0},
        {"leading zeros in the exponent", "1e0000000000000000000003", InputUnit::Hertz, 1e3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EngineeringInput input = ReadEngineering(row.text, row.unit);
        ASSERT_TRUE(input.value.has_value()) << input.message;
        EXPECT_EQ(*input.value, row.value);
        EXPECT_TRUE(input.message.empty());
    }
}

TEST(ReadEngineeringTest, NegativeZeroKeepsItsSign) {
    const EngineeringInput input = ReadEngineering("-0", InputUnit::Ohm);
    ASSERT_TRUE(input.value.has_value());
    EXPECT_TRUE(std::signbit(*input.value));
}

TEST(ReadEngineeringTest, RefusedTexts) {
    const std::string manyNines(400, '9');
    struct Row {
        const char* name;
        const char* text;
        InputUnit unit;
        InputFault fault;
        const char* message;
    };
    const Row rows[] = {
        {"empty", "", InputUnit::Hertz, InputFault::Empty, "Campo vuoto: scrivere un valore."},
        {"blanks only", " \t\u00A0", InputUnit::Hertz, InputFault::Empty,
         "Campo vuoto: scrivere un valore."},
        {"letters", "abc", InputUnit::Ohm, InputFault::NotANumber,
         "«abc» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"nan", "nan", InputUnit::Ohm, InputFault::NotANumber,
         "«nan» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"infinity", "inf", InputUnit::Ohm, InputFault::NotANumber,
         "«inf» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"sign alone", "-", InputUnit::Ohm, InputFault::NotANumber,
         "«-» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"separator alone", ",", InputUnit::Ohm, InputFault::NotANumber,
         "«,» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"prefix alone", "k", InputUnit::Ohm, InputFault::NotANumber,
         "«k» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"long text cut in the message", "abcdefghijklmnopqrstuvwxyz0123", InputUnit::Ohm,
         InputFault::NotANumber,
         "«abcdefghijklmnopqrstuvwx…» non è un numero: scrivere per esempio 2,2k o 4.7n."},
        {"exponent without digits", "1e", InputUnit::Hertz, InputFault::IncompleteExponent,
         "Esponente incompleto: dopo la «e» servono le sue cifre, per esempio 1e3."},
        {"exponent sign without digits", "1e+k", InputUnit::Hertz, InputFault::IncompleteExponent,
         "Esponente incompleto: dopo la «e» servono le sue cifre, per esempio 1e3."},
        {"trailing garbage", "12x", InputUnit::Hertz, InputFault::UnknownSuffix,
         "«x» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M G) "
         "e l'unità, Hz."},
        {"thousands and decimals together", "1.000,5", InputUnit::Hertz, InputFault::UnknownSuffix,
         "«,5» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, Hz."},
        {"two prefixes", "1kk", InputUnit::Ohm, InputFault::UnknownSuffix,
         "«kk» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, Ω."},
        {"lower-case unit is not millihertz", "1 mhz", InputUnit::Hertz, InputFault::UnknownSuffix,
         "«mhz» non si legge: l'unità si scrive Hz e nei prefissi maiuscole e minuscole contano "
         "(m milli, M mega, k kilo, G giga)."},
        {"upper-case unit", "1.5 GHZ", InputUnit::Hertz, InputFault::UnknownSuffix,
         "«GHZ» non si legge: l'unità si scrive Hz e nei prefissi maiuscole e minuscole contano "
         "(m milli, M mega, k kilo, G giga)."},
        {"upper-case kilo", "2K2", InputUnit::Ohm, InputFault::UnknownSuffix,
         "«K2» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, Ω."},
        {"kilo-ohm shouted", "1 KOHM", InputUnit::Ohm, InputFault::UnknownSuffix,
         "«KOHM» non si legge: l'unità si scrive Ω e nei prefissi maiuscole e minuscole contano "
         "(m milli, M mega, k kilo, G giga)."},
        {"blank between prefix and unit", "1 k Ω", InputUnit::Ohm, InputFault::UnknownSuffix,
         "«k Ω» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, Ω."},
        {"digits after the prefix", "4n7", InputUnit::Farad, InputFault::UnknownSuffix,
         "«n7» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, F."},
        {"hexadecimal", "0x10", InputUnit::Hertz, InputFault::UnknownSuffix,
         "«x10» non è né un prefisso né un'unità: dopo il numero vanno un prefisso (p n u µ m k M "
         "G) e l'unità, Hz."},
        {"garbage after dB", "3 dBm", InputUnit::Decibel, InputFault::UnknownSuffix,
         "«dBm» non è né un prefisso né un'unità: dopo il numero si può scrivere solo dB."},
        {"unit of another field", "1 kHz", InputUnit::Ohm, InputFault::WrongUnit,
         "Unità sbagliata: «Hz» qui non vale, il valore è in Ω."},
        {"farad for an inductor", "1nF", InputUnit::Henry, InputFault::WrongUnit,
         "Unità sbagliata: «F» qui non vale, il valore è in H."},
        {"prefix on dB", "100m", InputUnit::Decibel, InputFault::PrefixNotAllowed,
         "I dB non prendono prefissi: scrivere il numero per intero, per esempio 0,1 dB."},
        {"prefix and dB", "1kdB", InputUnit::Decibel, InputFault::PrefixNotAllowed,
         "I dB non prendono prefissi: scrivere il numero per intero, per esempio 0,1 dB."},
        {"beyond the largest double", "1e309", InputUnit::Hertz, InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"beyond it through a prefix", "1e300G", InputUnit::Hertz, InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"negative beyond it", "-2e308", InputUnit::Ohm, InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"just above the largest double rounds up", "1.7976931348623159e308", InputUnit::Hertz,
         InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"exponent too long to hold", "1e99999999999999999999999", InputUnit::Hertz,
         InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"many digits before the point", manyNines.c_str(), InputUnit::Hertz, InputFault::TooLarge,
         "Numero troppo grande: oltre il massimo che si può rappresentare (circa 1,8e308)."},
        {"below every double", "1e-400", InputUnit::Farad, InputFault::TooSmall,
         "Numero troppo piccolo: sotto il minimo che si può rappresentare con tutte le cifre "
         "(circa 2,2e-308)."},
        {"denormal", "1e-310", InputUnit::Farad, InputFault::TooSmall,
         "Numero troppo piccolo: sotto il minimo che si può rappresentare con tutte le cifre "
         "(circa 2,2e-308)."},
        {"denormal through a prefix", "1e-300p", InputUnit::Farad, InputFault::TooSmall,
         "Numero troppo piccolo: sotto il minimo che si può rappresentare con tutte le cifre "
         "(circa 2,2e-308)."},
        {"negative exponent too long to hold", "5e-99999999999999999999", InputUnit::Farad,
         InputFault::TooSmall,
         "Numero troppo piccolo: sotto il minimo che si può rappresentare con tutte le cifre "
         "(circa 2,2e-308)."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EngineeringInput input = ReadEngineering(row.text, row.unit);
        EXPECT_FALSE(input.value.has_value());
        EXPECT_EQ(input.fault, row.fault);
        EXPECT_EQ(input.message, row.message);
    }
}

TEST(ReadEngineeringTest, SeventeenDigitsOfEveryReadValueReadBackTheSame) {
    const char* texts[] = {"2,2k",  "4.7n", "0,1", "1.2738853503184713m", "9.952229299363057e-06",
                           "3e-300"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto first = ReadEngineering(text, InputUnit::Henry);
        ASSERT_TRUE(first.value.has_value());
        char shortest[64];
        std::snprintf(shortest, sizeof shortest, "%.17g", *first.value);
        const auto again = ReadEngineering(std::string(shortest) + " H", InputUnit::Henry);
        ASSERT_TRUE(again.value.has_value());
        EXPECT_EQ(*again.value, *first.value);
    }
}

TEST(ReadEngineeringTest, UnitSymbols) {
    EXPECT_EQ(UnitSymbol(InputUnit::Hertz), "Hz");
    EXPECT_EQ(UnitSymbol(InputUnit::Ohm), "\u03A9");
    EXPECT_EQ(UnitSymbol(InputUnit::Henry), "H");
    EXPECT_EQ(UnitSymbol(InputUnit::Farad), "F");
    EXPECT_EQ(UnitSymbol(InputUnit::Decibel), "dB");
}

} // namespace
} // namespace lchp
