#include "filter/spice_netlist.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace lchp {
namespace {

const AcAnalysis kDecades{1e5, 1e7, 20, true};
constexpr char kLongName[] = "a123456789a123456789a123456789a123456789a123456789a123456789a12345678"
                             "9a123456789a123456789a123456789.";

TEST(SpiceNetlistTest, OneCell) {
    const auto netlist = SpiceNetlist({50, 8e-6, 1.5e-9, 1}, kDecades, "Passa-alto 1 MHz");
    ASSERT_TRUE(netlist);
    EXPECT_EQ(*netlist, "Passa-alto 1 MHz\n"
                        "V1 in 0 DC 0 AC 1\n"
                        "RS in n1 50\n"
                        "L1 n1 0 8e-06\n"
                        "C1 n1 out 1.5e-09\n"
                        "L2 out 0 8e-06\n"
                        "RL out 0 50\n"
                        ".ac dec 20 1e+05 1e+07\n"
                        ".print ac vdb(out) vp(out)\n"
                        ".end\n");
}

TEST(SpiceNetlistTest, TwoCellsHalveTheInnerInductor) {
    const auto netlist =
        SpiceNetlist({600, 0.0012738853503184713, 1e-7, 2}, {10, 2.5e4, 500, false}, "t");
    ASSERT_TRUE(netlist);
    EXPECT_EQ(*netlist, "t\n"
                        "V1 in 0 DC 0 AC 1\n"
                        "RS in n1 600\n"
                        "L1 n1 0 0.0012738853503184713\n"
                        "C1 n1 n2 1e-07\n"
                        "L2 n2 0 0.0006369426751592356\n"
                        "C2 n2 out 1e-07\n"
                        "L3 out 0 0.0012738853503184713\n"
                        "RL out 0 600\n"
                        ".ac lin 500 10 25000\n"
                        ".print ac vdb(out) vp(out)\n"
                        ".end\n");
}

TEST(SpiceNetlistTest, TitleStaysOnTheFirstLine) {
    struct Row {
        const char* name;
        std::string_view title;
        std::string_view firstLine;
    };
    const Row rows[] = {
        {"line breaks and tabs", "a\nb\r\tc", "a b  c"},
        {"a directive after a line break", "x\n.include /etc/passwd", "x .include /etc/passwd"},
        {"a script marker", "*ng_script", " *ng_script"},
        {"a directive", ".control", " .control"},
        {"empty", "", "LC high-pass ladder"},
        {"blanks only", " \n ", "LC high-pass ladder"},
        {"accented text", "Passa-alto Chebyschev 1,5 kΩ", "Passa-alto Chebyschev 1,5 kΩ"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto netlist = SpiceNetlist({50, 8e-6, 1.5e-9, 1}, kDecades, row.title);
        ASSERT_TRUE(netlist);
        EXPECT_EQ(netlist->substr(0, netlist->find('\n')), row.firstLine);
    }
}

TEST(SpiceNetlistTest, NoNetlistFromUnsoundValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Ladder good{50, 8e-6, 1.5e-9, 2};
    struct Row {
        const char* name;
        Ladder ladder;
        AcAnalysis analysis;
    };
    const Row rows[] = {
        {"zero L", {50, 0, 1.5e-9, 1}, kDecades},
        {"negative C", {50, 8e-6, -1.5e-9, 1}, kDecades},
        {"negative R", {-50, 8e-6, 1.5e-9, 2}, kDecades},
        {"infinite L", {50, inf, 1.5e-9, 1}, kDecades},
        {"NaN C", {50, 8e-6, nan, 2}, kDecades},
        {"NaN R", {nan, 8e-6, 1.5e-9, 1}, kDecades},
        {"subnormal C", {50, 8e-6, 5e-324, 1}, kDecades},
        {"L whose half is subnormal", {50, 2.2250738585072014e-308, 1.5e-9, 2}, kDecades},
        {"no cells", {50, 8e-6, 1.5e-9, 0}, kDecades},
        {"three cells", {50, 8e-6, 1.5e-9, 3}, kDecades},
        {"zero start", good, {0, 1e7, 20, true}},
        {"start above stop", good, {1e7, 1e5, 20, true}},
        {"start equal to stop", good, {1e6, 1e6, 20, false}},
        {"infinite stop", good, {1e5, inf, 20, true}},
        {"NaN start", good, {nan, 1e7, 20, false}},
        {"no points", good, {1e5, 1e7, 0, true}},
        {"too many points", good, {1e5, 1e7, 1000001, false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(SpiceNetlist(row.ladder, row.analysis, "t"));
    }
}

TEST(SpiceNetlistTest, ExtremeButFiniteValuesAreWrittenInFull) {
    const auto netlist =
        SpiceNetlist({1e300, 1e-300, 1.7976931348623157e308, 2}, {1e-3, 1e12, 1000000, true}, "t");
    ASSERT_TRUE(netlist);
    EXPECT_NE(netlist->find("L2 n2 0 5e-301\n"), std::string::npos);
    EXPECT_NE(netlist->find("C2 n2 out 1.7976931348623157e+308\n"), std::string::npos);
    EXPECT_NE(netlist->find(".ac dec 1000000 0.001 1e+12\n"), std::string::npos);
}

constexpr auto kShunt = Placement::Shunt;
constexpr auto kSeries = Placement::Series;
constexpr auto kL = ElementKind::Inductor;
constexpr auto kC = ElementKind::Capacitor;

// A third-order T ladder between unequal resistances: series C, shunt L, series C.
const LadderNetwork kTee{50, 75, {{kC, kSeries, 1e-9}, {kL, kShunt, 2.5e-6}, {kC, kSeries, 3e-9}}};

TEST(SpiceNetlistTest, AnyLadderIsWalkedFromSourceToLoad) {
    const ExportText netlist = SpiceNetlist(kTee, kDecades, "T");
    ASSERT_TRUE(netlist.content) << netlist.reason;
    EXPECT_EQ(*netlist.content, "T\n"
                                "V1 in 0 DC 0 AC 1\n"
                                "RS in n1 50\n"
                                "C1 n1 n2 1e-09\n"
                                "L2 n2 0 2.5e-06\n"
                                "C3 n2 out 3e-09\n"
                                "RL out 0 75\n"
                                ".ac dec 20 1e+05 1e+07\n"
                                ".print ac vdb(out) vp(out)\n"
                                ".end\n");
}

// The element lines of ladders whose shape the classic circuit never has.
TEST(SpiceNetlistTest, NodesFollowTheSeriesElements) {
    struct Row {
        const char* name;
        LadderNetwork network;
        const char* circuit; // from RS to RL
    };
    const Row rows[] = {
        {"no element", {50, 50, {}}, "RS in out 50\nRL out 0 50\n"},
        {"shunt elements only, in parallel",
         {50, 50, {{kL, kShunt, 1e-6}, {kC, kShunt, 1e-9}}},
         "RS in out 50\nL1 out 0 1e-06\nC2 out 0 1e-09\nRL out 0 50\n"},
        {"two series elements in a row, ending on a shunt",
         {50, 50, {{kC, kSeries, 1e-9}, {kL, kSeries, 1e-6}, {kL, kShunt, 2e-6}}},
         "RS in n1 50\nC1 n1 n2 1e-09\nL2 n2 out 1e-06\nL3 out 0 2e-06\nRL out 0 50\n"},
        {"real parts: each part to a node of its own, then its loss resistance",
         {50,
          50,
          {{kL, kShunt, 1e-6, {40, QLaw::ConstantQ, 0, 0}},
           {kC, kSeries, 1e-9, {200, QLaw::ConstantQ, 0, 0.5}},
           {kL, kShunt, 2e-6, {kIdealQ, QLaw::ConstantQ, 0, 0.25}},
           {kC, kSeries, 1e-9, {100, QLaw::ResistanceAtQFrequency, 1e6, 0}}}},
         "RS in n1 50\n"
         "L1 n1 L1_loss 1e-06\n"
         "R_L1 L1_loss 0 R='1.5707963267948963e-07 * hertz'\n"
         "C2 n1 C2_loss 1e-09\n"
         "R_C2 C2_loss n2 R='0.5 + 795774.7154594767 / hertz'\n"
         "L3 n2 L3_loss 2e-06\n"
         "R_L3 L3_loss 0 0.25\n"
         "C4 n2 C4_loss 1e-09\n"
         "R_C4 C4_loss out 1.5915494309189535\n"
         "RL out 0 50\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText netlist = SpiceNetlist(row.network, kDecades, "t");
        ASSERT_TRUE(netlist.content) << netlist.reason;
        const std::size_t from = netlist.content->find("RS ");
        const std::size_t to = netlist.content->find(".ac");
        EXPECT_EQ(netlist.content->substr(from, to - from), row.circuit);
    }
}

TEST(SpiceNetlistTest, ScatteringNetlistPutsTheTerminationsInThePorts) {
    const ExportText netlist = SpiceScatteringNetlist(kTee, kDecades, "T", "Filtro_T-3.s2p");
    ASSERT_TRUE(netlist.content) << netlist.reason;
    EXPECT_EQ(*netlist.content,
              "T\n"
              "* Porta 1: V1, resistenza di sorgente 50 ohm; porta 2: V2, resistenza di carico 75 "
              "ohm.\n"
              "* ngspice -b esegue .ac e .sp, scrive i parametri S in filtro_t-3.s2p ed esce.\n"
              "* La riga delle opzioni di filtro_t-3.s2p riporta solo il riferimento della porta 1 "
              "(Rbase); quello della porta 2 e' 75 ohm.\n"
              "V1 in 0 DC 0 AC 1 portnum 1 z0 50\n"
              "C1 in n2 1e-09\n"
              "L2 n2 0 2.5e-06\n"
              "C3 n2 out 3e-09\n"
              "V2 out 0 DC 0 AC 0 portnum 2 z0 75\n"
              ".ac dec 20 1e+05 1e+07\n"
              ".sp dec 20 1e+05 1e+07\n"
              ".csparam Rbase=50\n"
              ".control\n"
              "set rawfileprec=16\n"
              "run\n"
              "wrs2p filtro_t-3.s2p\n"
              "quit\n"
              ".endc\n"
              ".end\n");
    // Equal terminations need no word about the second reference; a ladder of shunt elements
    // only stands across both ports.
    const LadderNetwork shunts{50, 50, {{kL, kShunt, 1e-6}}};
    const ExportText equal = SpiceScatteringNetlist(shunts, kDecades, "t", "a.s2p");
    ASSERT_TRUE(equal.content) << equal.reason;
    EXPECT_EQ(equal.content->find("Rbase); quello"), std::string::npos);
    EXPECT_NE(equal.content->find("V1 out 0 DC 0 AC 1 portnum 1 z0 50\nL1 out 0 1e-06\nV2 out"),
              std::string::npos)
        << *equal.content;
}

// Every input gives a netlist or a reason naming the cause; a netlist never holds NaN.
TEST(SpiceNetlistTest, GeneralNetlistsRefuseWhatCannotBeSimulated) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto with = [](std::size_t index, double value) {
        LadderNetwork network = kTee;
        network.elements[index].value = value;
        return network;
    };
    const auto withLoss = [](std::size_t index, PartLoss loss) {
        LadderNetwork network = kTee;
        network.elements[index].loss = loss;
        return network;
    };
    struct Row {
        const char* name;
        LadderNetwork network;
        AcAnalysis analysis;
        std::string_view file;
        const char* inReason;
    };
    const Row rows[] = {
        {"NaN capacitor", with(2, nan), kDecades, "a.s2p", "C3"},
        {"negative inductor", with(1, -1e-6), kDecades, "a.s2p", "L2"},
        {"infinite capacitor", with(0, inf), kDecades, "a.s2p", "C1"},
        {"subnormal inductor", with(1, 4e-320), kDecades, "a.s2p", "L2 è troppo piccolo"},
        {"zero load", {50, 0, kTee.elements}, kDecades, "a.s2p", "carico"},
        {"negative Q", withLoss(1, {-5, QLaw::ConstantQ, 0, 0}), kDecades, "a.s2p", "Q di L2"},
        {"subnormal ESR", withLoss(2, {kIdealQ, QLaw::ConstantQ, 0, 1e-315}), kDecades, "a.s2p",
         "perdita di C3"},
        {"a Q whose coefficient is subnormal", withLoss(1, {1e304, QLaw::ConstantQ, 0, 0}),
         kDecades, "a.s2p", "perdita di L2"},
        {"a resistance fixed at f_Q beyond the doubles",
         withLoss(0, {1e-300, QLaw::ResistanceAtQFrequency, 1e-10, 0}), kDecades, "a.s2p",
         "perdita di C1"},
        {"subnormal source", {1e-310, 50, kTee.elements}, kDecades, "a.s2p", "così piccole"},
        {"start above stop", kTee, {1e7, 1e5, 20, true}, "a.s2p", "superare"},
        {"NaN stop", kTee, {1e5, nan, 20, true}, "a.s2p", "finiti"},
        {"no points", kTee, {1e5, 1e7, 0, true}, "a.s2p", "punti"},
        {"empty file name", kTee, kDecades, "", "nome del file"},
        {"a blank in the file name", kTee, kDecades, "a b.s2p", "nome del file"},
        {"a folder in the file name", kTee, kDecades, "../a.s2p", "nome del file"},
        {"a file name read as an option", kTee, kDecades, "-a.s2p", "nome del file"},
        {"a hidden file", kTee, kDecades, ".s2p", "nome del file"},
        {"a line break in the file name", kTee, kDecades, "a\n.end", "nome del file"},
        {"a quote in the file name", kTee, kDecades, "a\".s2p", "nome del file"},
        {"an accented file name", kTee, kDecades, "filtro_à.s2p", "nome del file"},
        {"a file name of 101 bytes", kTee, kDecades, std::string_view(kLongName), "nome del file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ExportText scattering =
            SpiceScatteringNetlist(row.network, row.analysis, "t", row.file);
        EXPECT_FALSE(scattering.content) << *scattering.content;
        EXPECT_NE(scattering.reason.find(row.inReason), std::string::npos) << scattering.reason;
        const bool fileOnly = std::string_view(row.inReason) == "nome del file";
        const ExportText plain = SpiceNetlist(row.network, row.analysis, "t");
        EXPECT_EQ(plain.content.has_value(), fileOnly) << plain.reason;
        if (!fileOnly) {
            EXPECT_EQ(plain.reason, scattering.reason);
        }
    }
    const std::string longest(100, 'a');
    EXPECT_TRUE(SpiceScatteringNetlist(kTee, kDecades, "t", longest).content);
}

// Whatever the doubles, each writer gives a netlist or a reason, never both, never neither, and a
// netlist holds no NaN or infinity.
TEST(SpiceNetlistTest, WritingIsTotal) {
    const double inf = std::numeric_limits<double>::infinity();
    const double pool[] = {std::numeric_limits<double>::quiet_NaN(),
                           inf,
                           -inf,
                           0.0,
                           -0.0,
                           5e-324,
                           1.7976931348623157e308,
                           -2.5,
                           1e-9,
                           50,
                           1e6};
    std::mt19937 random(20240518);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> count(0, 5);
    std::bernoulli_distribution coin;
    std::uniform_real_distribution<double> sound(1e-12, 1e6);
    // Half the values sound, so that netlists come out too.
    const auto any = [&] { return coin(random) ? sound(random) : pool[pick(random)]; };
    const auto expectSound = [](const ExportText& exported) {
        ASSERT_NE(exported.content.has_value(), !exported.reason.empty());
        if (exported.content) {
            EXPECT_EQ(exported.content->find("nan"), std::string::npos) << *exported.content;
            EXPECT_EQ(exported.content->find("inf"), std::string::npos) << *exported.content;
        }
    };
    int written = 0;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE(round);
        LadderNetwork network{any(), any(), {}};
        for (int i = count(random); i > 0; --i) {
            network.elements.push_back(
                {coin(random) ? kL : kC, coin(random) ? kShunt : kSeries, any()});
            if (coin(random)) {
                const QLaw law = coin(random) ? QLaw::ConstantQ : QLaw::ResistanceAtQFrequency;
                network.elements.back().loss = {any(), law, any(), coin(random) ? 0.0 : any()};
            }
        }
        const AcAnalysis analysis =
            coin(random) ? kDecades
                         : AcAnalysis{any(), any(), coin(random) ? 20 : -1, coin(random)};
        const ExportText plain = SpiceNetlist(network, analysis, "t");
        expectSound(plain);
        expectSound(SpiceScatteringNetlist(network, analysis, "t", "a.s2p"));
        written += plain.content ? 1 : 0;
    }
    EXPECT_GT(written, 0); // the draw reaches netlists as well as reasons
}

TEST(SpiceNetlistTest, TouchstoneNameBesideTheNetlist) {
    struct Row {
        const char* name;
        std::string_view netlist;
        std::string_view touchstone;
    };
    const Row rows[] = {
        {"plain name", "filtro.cir", "filtro.s2p"},
        {"folder, capitals, blanks and accents", "/home/u/Filtro 5° ordine.cir",
         "filtro_5__ordine.s2p"},
        {"several dots", "a.b.cir", "a_b.s2p"},
        {"no extension", "passa-alto", "passa_alto.s2p"},
        {"a hidden file", ".cir", "_cir.s2p"},
        {"empty", "", "ladder.s2p"},
        {"symbols only", "§§.cir", "ladder.s2p"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = TouchstoneNameFor(row.netlist);
        EXPECT_EQ(name, row.touchstone);
        EXPECT_TRUE(SpiceScatteringNetlist(kTee, kDecades, "t", name).content);
    }
    const std::string longName = TouchstoneNameFor(std::string(300, 'x') + ".cir");
    EXPECT_EQ(longName, std::string(96, 'x') + ".s2p");
    EXPECT_TRUE(SpiceScatteringNetlist(kTee, kDecades, "t", longName).content);
}

} // namespace
} // namespace lchp
