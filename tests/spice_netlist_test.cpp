#include "filter/spice_netlist.h"

#include <gtest/gtest.h>
#include <limits>

namespace lchp {
namespace {

const AcAnalysis kDecades{1e5, 1e7, 20, true};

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

} // namespace
} // namespace lchp
