#include "touchstone/ladder_touchstone.h"
#include "touchstone/touchstone_reader.h"
#include "touchstone/touchstone_writer.h"

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace lchp {
namespace {

using Cplx = std::complex<double>;

// A pi ladder of five elements and a T ladder of four, between the given resistances.
LadderNetwork PiLadder(double sourceR, double loadR) {
    return {sourceR,
            loadR,
            {{ElementKind::Inductor, Placement::Shunt, 8.1e-6},
             {ElementKind::Capacitor, Placement::Series, 1.3e-9},
             {ElementKind::Inductor, Placement::Shunt, 3.7e-6},
             {ElementKind::Capacitor, Placement::Series, 1.1e-9},
             {ElementKind::Inductor, Placement::Shunt, 7.9e-6}}};
}

LadderNetwork TeeLadder(double sourceR, double loadR) {
    return {sourceR,
            loadR,
            {{ElementKind::Capacitor, Placement::Series, 2.2e-9},
             {ElementKind::Inductor, Placement::Shunt, 4.4e-6},
             {ElementKind::Capacitor, Placement::Series, 0.9e-9},
             {ElementKind::Inductor, Placement::Shunt, 6.6e-6}}};
}

std::vector<double> LogGrid(double from, double to, int count) {
    std::vector<double> grid;
    for (int i = 0; i < count; ++i) {
        grid.push_back(from * std::pow(to / from, static_cast<double>(i) / (count - 1)));
    }
    return grid;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TwoPortData Read(const std::string& text, const char* fileName = "misura.s2p") {
    const TouchstoneReading reading = ReadTouchstone(text, fileName);
    EXPECT_TRUE(reading.data) << reading.problem << "\n" << text;
    EXPECT_TRUE(reading.problem.empty()) << reading.problem;
    return reading.data.value_or(TwoPortData{});
}

// The program's own files come back as the very doubles written: RI to the last bit (so the file
// written again from what was read is the same text), MA and DB to the rounding of the polar
// conversion, frequencies and references to the last bit in every format and both versions.
TEST(TouchstoneReaderTest, ReadsTheProgramsOwnExportBack) {
    struct Row {
        const char* name;
        LadderNetwork network;
    };
    const Row rows[] = {
        {"pi ladder, equal references (version 1)", PiLadder(50, 50)},
        {"T ladder, unequal references (version 2)", TeeLadder(50, 75.25)},
    };
    const std::vector<double> frequencies = LogGrid(1e4, 3e8, 201);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const TouchstoneFormat format :
             {TouchstoneFormat::RealImaginary, TouchstoneFormat::MagnitudeAngle,
              TouchstoneFormat::DecibelAngle}) {
            SCOPED_TRACE(static_cast<int>(format));
            const ExportText exported = LadderTouchstone(row.network, frequencies, format, "HP");
            ASSERT_TRUE(exported.content) << exported.reason;
            const TwoPortData read = Read(*exported.content);
            EXPECT_TRUE(SameBits(read.referenceR1, row.network.sourceR));
            EXPECT_TRUE(SameBits(read.referenceR2, row.network.loadR));
            ASSERT_EQ(read.points.size(), frequencies.size());
            double worst = 0;
            for (std::size_t i = 0; i < frequencies.size(); ++i) {
                ASSERT_TRUE(SameBits(read.points[i].f, frequencies[i])) << i;
                const Scattering model = ScatteringAt(row.network, frequencies[i]);
                const Scattering& got = read.points[i].s;
                const Cplx pairs[4][2] = {{model.s11, got.s11},
                                          {model.s21, got.s21},
                                          {model.s12, got.s12},
                                          {model.s22, got.s22}};
                for (const auto& [expected, actual] : pairs) {
                    if (format == TouchstoneFormat::RealImaginary) {
                        ASSERT_TRUE(SameBits(actual.real(), expected.real()) &&
                                    SameBits(actual.imag(), expected.imag()))
                            << i << ": " << expected << " read as " << actual;
                    }
                    worst = std::max(worst, std::abs(actual - expected) / std::abs(expected));
                }
            }
            EXPECT_LE(worst, 1e-14);
            if (format == TouchstoneFormat::RealImaginary) {
                const ExportText again = TouchstoneText(read, format, "HP");
                EXPECT_EQ(again.content, exported.content);
            }
        }
    }
}

// Files as other programs write them: every option, the defaults, comments, both versions and
// their variants. Each row gives one frequency's expected parameters.
TEST(TouchstoneReaderTest, ReadsTheFormatsVariants) {
    const Cplx s11{0.1, -0.2};
    const Cplx s21{0.5, 0.25};
    const Cplx s12{0.75, -0.5};
    const Cplx s22{-0.3, 0.4};
    struct Row {
        const char* name;
        std::string text;
        double lastHz;
        double r1;
        double r2;
        std::size_t count;
        Scattering last;
    };
    const Row rows[] = {
        {"version 1, RI, comments, blank lines, CRLF and tabs",
         "! measured\r\n\r\n# Hz S RI R 50 ! option\r\n"
         "1e6\t0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4 ! first\r\n"
         "   2e6 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\r\n",
         2e6,
         50,
         50,
         2,
         {s11, s21, s12, s22}},
        {"a bare option line gives GHz, MA and 50 ohm",
         "#\n1.5 1 0 1.4142135623730951 45 1 90 1 180\n",
         1.5e9,
         50,
         50,
         1,
         {{1, 0}, {1, 1}, {0, 1}, {-1, 0}}},
        {"options in any case and order, kHz, R 75, signs with +",
         "# ri r 75 s KHZ\n+3 +0.1 -0.2 0.5 +0.25 0.75 -0.5 -0.3 0.4E+0\n",
         3e3,
         75,
         75,
         1,
         {s11, s21, s12, s22}},
        {"MHz and DB",
         "#MHz S DB R 50\n10 0 0 -6.020599913279624 0 -20 90 3.0102999566398121 45\n",
         1e7,
         50,
         50,
         1,
         {{1, 0}, {0.5, 0}, {0, 0.1}, {1, 1}}},
        {"version 1 noise data after the network data is skipped",
         "# Hz S RI R 50\n1 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n"
         "2 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n1 0.5 0.6 170 0.4\n2 0.6 0.5 160 0.3\n",
         2,
         50,
         50,
         2,
         {s11, s21, s12, s22}},
        {"version 1 keeps the first option line only",
         "# Hz S RI R 50\n# GHz S MA R 75\n1 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n",
         1,
         50,
         50,
         1,
         {s11, s21, s12, s22}},
        {"version 2, 12_21, wrapped rows, [Reference] on two lines, text after [End]",
         "! v2\n[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Number of Frequencies] 2\n[Reference] 50\n75.5\n[Network Data]\n"
         "1 0.1 -0.2\n 0.75 -0.5 0.5 0.25\n -0.3 0.4\n"
         "2 0.1 -0.2 0.75 -0.5 0.5 0.25 -0.3 0.4\n[End]\nanything at all\n",
         2,
         50,
         75.5,
         2,
         {s11, s21, s12, s22}},
        {"version 2.1, 21_12, keywords in any case, no [Reference], information and noise",
         "[version] 2.1\n# GHz S RI R 60\n[NUMBER OF PORTS] 2\n[Two-Port  Data Order] 21_12\n"
         "[Number of Frequencies] 1\n[Number of Noise Frequencies] 1\n"
         "[Begin Information]\nwhatever the tool wants\n[End Information]\n[Network Data]\n"
         "2 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n[Noise Data]\n2 0.5 0.6 170 0.4\n[End]\n",
         2e9,
         60,
         60,
         1,
         {s11, s21, s12, s22}},
        {"version 2 Lower matrix: a reciprocal two-port's three parameters",
         "[Version] 2.0\n# Hz S MA R 50\n[Number of Ports] 2\n[Number of Frequencies] 1\n"
         "[Matrix Format] Lower\n[Network Data]\n5 1 0 1.4142135623730951 45 1 90\n[End]\n",
         5,
         50,
         50,
         1,
         {{1, 0}, {1, 1}, {1, 1}, {0, 1}}},
        {"version 2 Upper matrix",
         "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Two-Port Data Order] 12_21\n"
         "[Number of Frequencies] 1\n[Matrix Format] upper\n[Network Data]\n"
         "5 0.1 -0.2 0.75 -0.5 -0.3 0.4\n[End]\n",
         5,
         50,
         50,
         1,
         {s11, s12, s12, s22}},
        {"bytes outside ASCII in a comment",
         "! Misura del filtro \xC2\xB5H, perch\xC3\xA9\n"
         "# Hz S RI R 50\n1 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n",
         1,
         50,
         50,
         1,
         {s11, s21, s12, s22}},
        {"a zero frequency",
         "# Hz S RI R 50\n0 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n",
         0,
         50,
         50,
         1,
         {s11, s21, s12, s22}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TwoPortData data = Read(row.text);
        ASSERT_EQ(data.points.size(), row.count);
        EXPECT_EQ(data.referenceR1, row.r1);
        EXPECT_EQ(data.referenceR2, row.r2);
        const TouchstonePoint& last = data.points.back();
        EXPECT_EQ(last.f, row.lastHz);
        const Cplx pairs[4][2] = {{row.last.s11, last.s.s11},
                                  {row.last.s21, last.s.s21},
                                  {row.last.s12, last.s.s12},
                                  {row.last.s22, last.s.s22}};
        for (const auto& [expected, actual] : pairs) {
            EXPECT_NEAR(actual.real(), expected.real(), 1e-14) << expected << " read as " << actual;
            EXPECT_NEAR(actual.imag(), expected.imag(), 1e-14) << expected << " read as " << actual;
        }
    }
}

// Every malformed file gives no data and one sentence that names the cause and, where there is
// one, the line.
TEST(TouchstoneReaderTest, RefusesMalformedFilesNamingTheLine) {
    const std::string row = " 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n";
    const std::string v1 = "! t\n# Hz S RI R 50\n";
    const std::string v2 = "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n"
                           "[Two-Port Data Order] 12_21\n[Number of Frequencies] 2\n";
    struct Row {
        const char* name;
        std::string text;
        const char* fileName;
        const char* inProblem;
    };
    const Row rows[] = {
        {"empty file", "", "a.s2p", "non ha la riga delle opzioni"},
        {"comments only", "! a\n! b\n", "a.s2p", "non ha la riga delle opzioni"},
        {"no option line before the data", "! t\n1" + row, "a.s2p", "Riga 2: dati prima della"},
        {"option line without data", v1, "a.s2p", "non contiene dati"},
        {"unknown option", "# Hz S RI X 50\n1" + row, "a.s2p", "Riga 1: «X» non è un'opzione"},
        {"Z parameters", "# Hz Z RI R 50\n1" + row, "a.s2p",
         "Riga 1: il file contiene parametri Z"},
        {"R without its value", "# Hz S RI R\n1" + row, "a.s2p", "Riga 1: dopo R serve"},
        {"zero reference", "# Hz S RI R 0\n1" + row, "a.s2p", "Riga 1: la resistenza di rif"},
        {"a 1-port row", v1 + "1 0.1 -0.2\n", "a.s2p",
         "Riga 3: 3 numeri; una riga di dati a 2 "
         "porte ne ha 9"},
        {"a 1-port row says so", v1 + "1 0.1 -0.2\n", "a.s2p", "1 porta"},
        {"a 4-port file's continuation row",
         v1 + "1" + row + " 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n", "a.s2p", "Riga 4: 8 numeri"},
        {"a 4-port file says so", v1 + "1" + row + row, "a.s2p", "più di 2 porte"},
        {"one number too many", v1 + "1" + row.substr(0, row.size() - 1) + " 7\n", "a.s2p",
         "Riga 3: 10 numeri"},
        {"a field that is no number", v1 + "1 0.1 -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4x\n", "a.s2p",
         "Riga 3: «0.4x» non è un numero"},
        {"nan", v1 + "1 nan -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n", "a.s2p", "«nan» non è un numero"},
        {"infinity", v1 + "1 -inf -0.2 0.5 0.25 0.75 -0.5 -0.3 0.4\n", "a.s2p", "«-inf» non è"},
        {"hexadecimal", v1 + "0x1" + row, "a.s2p", "«0x1» non è un numero"},
        {"two signs", v1 + "+-1" + row, "a.s2p", "«+-1» non è un numero"},
        {"a decimal comma", v1 + "1,5" + row, "a.s2p", "«1,5» non è un numero"},
        {"beyond the double range", v1 + "1e400" + row, "a.s2p", "«1e400» è fuori"},
        {"below the double range", v1 + "1 1e-400 0 0.5 0.25 0.75 -0.5 -0.3 0.4\n", "a.s2p",
         "«1e-400» è fuori"},
        {"frequencies falling", v1 + "2" + row + "1" + row, "a.s2p",
         "Riga 4: la frequenza 1 Hz non è maggiore della precedente (2 Hz, riga 3)"},
        {"a frequency repeated", v1 + "2" + row + "2" + row, "a.s2p", "Riga 4: la frequenza 2 Hz"},
        {"a negative frequency", v1 + "-1" + row, "a.s2p", "Riga 3: la frequenza -1 Hz è negativa"},
        {"a frequency beyond the range once in Hz", "# GHz S RI R 50\n1e300" + row, "a.s2p",
         "Riga 2: la frequenza «1e+300» è fuori"},
        {"a level in dB beyond the range", "# Hz S DB R 50\n1 7000 0 0 0 0 0 0 0\n", "a.s2p",
         "Riga 2: S11 di 7000 dB"},
        {"a byte outside ASCII in the data", v1 + "1 0.1\xC2\xA0-0.2" + row.substr(5), "a.s2p",
         "Riga 3: carattere non ammesso"},
        {"a NUL byte", v1 + std::string("1\0", 2) + row, "a.s2p", "Riga 3: carattere non ammesso"},
        {"noise rows of the wrong length", v1 + "2" + row + "1 0.5 0.6 170 0.4\n1 0.5\n", "a.s2p",
         "Riga 5: 2 numeri tra i dati di rumore"},
        {"a version 2 keyword in a version 1 file", v1 + "[Number of Ports] 2\n", "a.s2p",
         "Riga 3: «[Number of Ports]» è una parola chiave della versione 2"},
        {"[Version] not first", "! t\n# Hz S RI R 50\n[Version] 2.0\n", "a.s2p",
         "Riga 3: [Version] deve essere la prima riga"},
        {"an unknown version", "[Version] 3.0\n", "a.s2p", "Riga 1: versione «3.0»"},
        {"four ports", "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 4\n", "a.ts",
         "Riga 3: il file è a 4 porte"},
        {"one port", "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 1\n", "a.ts",
         "Riga 3: il file è a 1 porta"},
        {"a 4-port extension", v1 + "1" + row, "banco/filtro.S4P", "è a 4 porte (estensione .s4p)"},
        {"a 1-port extension", v1 + "1" + row, "filtro.s1p", "è a 1 porta (estensione .s1p)"},
        {"an unknown keyword", v2 + "[Frobnicate] 1\n", "a.ts",
         "Riga 6: parola chiave «[Frobnicate]» sconosciuta"},
        {"a keyword twice", v2 + "[Number of Ports] 2\n", "a.ts",
         "Riga 6: «[Number of Ports]» compare per la seconda volta"},
        {"a keyword without its bracket", v2 + "[Reference 50 50\n", "a.ts", "Riga 6: una parola"},
        {"a second option line in version 2", v2 + "# Hz S MA R 50\n", "a.ts",
         "Riga 6: seconda riga delle opzioni"},
        {"[Network Data] without the data order",
         "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2\n[Number of Frequencies] 1\n"
         "[Network Data]\n",
         "a.ts", "Riga 5: prima di [Network Data] manca [Two-Port Data Order]"},
        {"[Network Data] without the option line",
         "[Version] 2.0\n[Number of Ports] 2\n[Network Data]\n", "a.ts",
         "Riga 3: prima di [Network Data] manca la riga delle opzioni"},
        {"no [Network Data]", v2 + "[Reference] 50 50\n", "a.ts",
         "non ha la sezione [Network Data]"},
        {"numbers before [Network Data]", v2 + "1" + row, "a.ts", "Riga 6: numeri prima di"},
        {"[Reference] with one resistance", v2 + "[Reference] 50\n[Network Data]\n", "a.ts",
         "Riga 7: [Reference] della riga 6 ha una sola resistenza"},
        {"[Reference] with three resistances", v2 + "[Reference] 50 50 50\n", "a.ts",
         "Riga 6: [Reference] ha più di 2 resistenze"},
        {"[Reference] left open at the end", v2 + "[Reference] 50\n", "a.ts",
         "Riga 6: [Reference] ha una sola resistenza"},
        {"a negative [Reference]", v2 + "[Reference] 50 -50\n", "a.ts",
         "Riga 6: una resistenza di riferimento deve essere maggiore di zero"},
        {"no [End]", v2 + "[Network Data]\n1" + row + "2" + row, "a.ts",
         "finisce senza [End]: sembra troncato"},
        {"a row cut short at the end", v2 + "[Network Data]\n1" + row + "2 0.1 -0.2\n", "a.ts",
         "Riga 8: la frequenza si interrompe dopo 3 numeri; ne servono 9"},
        {"a row cut short before [End]", v2 + "[Network Data]\n1" + row + "2 0.1\n[End]\n", "a.ts",
         "Riga 8: la frequenza si interrompe dopo 2 numeri"},
        {"a wrapped row that runs over",
         v2 + "[Network Data]\n1 0.1 -0.2 0.5\n0.25 0.75 -0.5 -0.3 0.4 9\n", "a.ts",
         "Riga 8: la frequenza cominciata alla riga 7 arriva a 10 numeri"},
        {"fewer frequencies than declared", v2 + "[Network Data]\n1" + row + "[End]\n", "a.ts",
         "dichiara 2 frequenze (riga 5) ma ne contiene 1"},
        {"more frequencies than declared",
         v2 + "[Network Data]\n1" + row + "2" + row + "3" + row + "[End]\n", "a.ts",
         "dichiara 2 frequenze (riga 5) ma ne contiene 3"},
        {"a keyword after [Network Data]", v2 + "[Network Data]\n[Reference] 50 50\n", "a.ts",
         "Riga 7: «[Reference]» va prima di [Network Data]"},
        {"mixed-mode parameters", v2 + "[Mixed-Mode Order] D2,1 C2,1\n", "a.ts",
         "Riga 6: i parametri in modo misto"},
        {"a count that is no whole number",
         "[Version] 2.0\n# Hz S RI R 50\n[Number of Ports] 2.0\n", "a.ts",
         "Riga 3: dopo [Number of Ports] serve un numero intero"},
        {"[End] with no data", v2 + "[End]\n", "a.ts", "Riga 6: [End] prima di [Network Data]"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const TouchstoneReading reading = ReadTouchstone(row.text, row.fileName);
        EXPECT_FALSE(reading.data);
        EXPECT_NE(reading.problem.find(row.inProblem), std::string::npos) << reading.problem;
    }
}

} // namespace
} // namespace lchp
