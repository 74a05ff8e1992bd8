// The element table, the key figures and the schematic of the window "Progetto", without Qt.

#include "designer/design_figures.h"
#include "designer/element_table.h"
#include "designer/schematic.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace lchp {
namespace {

const LadderNetwork kSmall{50,
                           75,
                           {{ElementKind::Inductor, Placement::Shunt, 1.2738853503184713e-3},
                            {ElementKind::Capacitor, Placement::Series, 9.952229299363057e-06},
                            {ElementKind::Inductor, Placement::Shunt, 4.7e-9}}};

TEST(ElementRowsTest, EachCellOfTheTable) {
    struct Row {
        ESeries series;
        std::vector<ElementRow> rows;
    };
    const Row tables[] = {
        {ESeries::E12,
         {{"L1", "Induttore in parallelo", "1,274 mH", "1,200 mH", "\u22125,80 %"},
          {"C2", "Condensatore in serie", "9,952 \u00B5F", "10,00 \u00B5F", "+0,48 %"},
          {"L3", "Induttore in parallelo", "4,700 nH", "4,700 nH", "+0,00 %"}}},
        {ESeries::E96,
         {{"L1", "Induttore in parallelo", "1,274 mH", "1,270 mH", "\u22120,30 %"},
          {"C2", "Condensatore in serie", "9,952 \u00B5F", "10,00 \u00B5F", "+0,48 %"},
          {"L3", "Induttore in parallelo", "4,700 nH", "4,750 nH", "+1,06 %"}}},
    };
    for (const Row& table : tables) {
        SCOPED_TRACE(ESeriesName(table.series));
        const std::vector<ElementRow> rows = ElementRows(kSmall, table.series);
        ASSERT_EQ(rows.size(), table.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].designator, table.rows[i].designator);
            EXPECT_EQ(rows[i].kind, table.rows[i].kind);
            EXPECT_EQ(rows[i].value, table.rows[i].value);
            EXPECT_EQ(rows[i].standard, table.rows[i].standard);
            EXPECT_EQ(rows[i].deviation, table.rows[i].deviation);
        }
    }
}

TEST(ElementRowsTest, ValueWithoutAStandardOne) {
    LadderNetwork network = kSmall;
    network.elements[1].value = 1e-305;
    const std::vector<ElementRow> rows = ElementRows(network, ESeries::E24);
    EXPECT_EQ(rows[1].standard, "non disponibile");
    EXPECT_EQ(rows[1].deviation, "");
    EXPECT_FALSE(StandardNetwork(network, ESeries::E24).has_value());
}

TEST(StandardNetworkTest, ReplacesEveryElementAndKeepsTheTerminations) {
    const std::optional<LadderNetwork> standard = StandardNetwork(kSmall, ESeries::E12);
    ASSERT_TRUE(standard.has_value());
    EXPECT_EQ(standard->sourceR, 50);
    EXPECT_EQ(standard->loadR, 75);
    ASSERT_EQ(standard->elements.size(), 3U);
    EXPECT_EQ(standard->elements[0].value, 1.2e-3);
    EXPECT_EQ(standard->elements[1].value, 10e-6);
    EXPECT_EQ(standard->elements[2].value, 4.7e-9);
    EXPECT_EQ(standard->elements[1].placement, Placement::Series);
}

HighPassDesign Designed(HighPassRequest request) {
    DesignOutcome outcome = DesignHighPass(request);
    if (!outcome.design) {
        ADD_FAILURE() << outcome.problem->message;
        return {};
    }
    return *outcome.design;
}

std::string FigureValue(const std::vector<KeyFigure>& figures, const std::string& name) {
    for (const KeyFigure& figure : figures) {
        if (figure.name == name) {
            return figure.value;
        }
    }
    return "(assente)";
}

// The matched Butterworth high-pass of order N falls to 10 log10(1 + (fc / f)^(2N)) dB: the
// stop-band figure follows that closed form whether the synthesis or the ladder gives it.
TEST(KeyFiguresTest, ButterworthAttenuationAtTheStopEdgeFollowsTheClosedForm) {
    HighPassRequest request;
    request.approximation = Approximation::Butterworth;
    request.cutoffHz = 1e6;
    request.order = 4;
    request.sourceR = 50;
    request.loadR = 50;
    const StopBandRequirement stop{250e3, 40};
    const double closedForm = 10 * std::log10(1 + std::pow(4.0, 2 * 4));
    const HighPassDesign fixed = Designed(request);
    EXPECT_NEAR(AttenuationAt(fixed, stop.stopEdgeHz), closedForm, 1e-9);
    const std::vector<KeyFigure> figures = KeyFigures(fixed, request, stop);
    EXPECT_EQ(FigureValue(figures, "Ordine"), "4");
    EXPECT_EQ(FigureValue(figures, "Frequenza a \u22123 dB"), "1,000 MHz");
    EXPECT_EQ(FigureValue(figures, "Ondulazione in banda passante"),
              "nessuna (massimamente piatta)");
    EXPECT_EQ(FigureValue(figures, "Attenuazione a 250,0 kHz"), "48,16 dB (margine 8,16 dB)");
    EXPECT_EQ(FigureValue(figures, "Perdita dovuta alle terminazioni"), "(assente)");

    request.stopBand = StopBandRequirement{250e3, 60};
    const HighPassDesign chosen = Designed(request);
    const std::vector<KeyFigure> chosenFigures = KeyFigures(chosen, request, request.stopBand);
    EXPECT_EQ(FigureValue(chosenFigures, "Ordine"), "5 (dai requisiti)");
    EXPECT_EQ(FigureValue(chosenFigures, "Attenuazione a 250,0 kHz"), "60,21 dB (margine 0,21 dB)");
}

TEST(KeyFiguresTest, ChebyshevWithUnequalTerminations) {
    HighPassRequest request;
    request.approximation = Approximation::Chebyshev;
    request.rippleDb = 0.5;
    request.cutoffHz = 1e6;
    request.order = 3;
    request.sourceR = 50;
    request.loadR = 25;
    const HighPassDesign design = Designed(request);
    const StopBandRequirement stop{500e3, 40};
    const std::vector<KeyFigure> figures = KeyFigures(design, request, stop);
    EXPECT_EQ(FigureValue(figures, "Ondulazione in banda passante"), "0,5 dB");
    EXPECT_EQ(FigureValue(figures, "Fine dell'ondulazione"), "1,000 MHz");
    // 4 RL RS / (RL + RS)^2 = 8/9: 0.51 dB lost to the mismatch.
    EXPECT_EQ(FigureValue(figures, "Perdita dovuta alle terminazioni"), "0,51 dB");
    // The -3 dB point lies below the ripple edge of a high-pass.
    EXPECT_LT(design.minus3dBHz, 1e6);
    EXPECT_NE(FigureValue(figures, "Attenuazione a 500,0 kHz").find("requisito non rispettato"),
              std::string::npos);
}

// Where every wire and symbol end lands; two ends meet when they coincide to a thousandth.
struct Point {
    double x, y;
};

bool Same(Point a, Point b) {
    return std::fabs(a.x - b.x) < 1e-3 && std::fabs(a.y - b.y) < 1e-3;
}

// Whether p lies on the wire, ends included.
bool OnWire(Point p, const SchematicWire& wire) {
    const double minX = std::min(wire.x1, wire.x2) - 1e-3;
    const double maxX = std::max(wire.x1, wire.x2) + 1e-3;
    const double minY = std::min(wire.y1, wire.y2) - 1e-3;
    const double maxY = std::max(wire.y1, wire.y2) + 1e-3;
    const bool straight =
        std::fabs(wire.x1 - wire.x2) < 1e-3 || std::fabs(wire.y1 - wire.y2) < 1e-3;
    return straight && p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

std::vector<Point> Terminals(const SchematicSymbol& symbol) {
    const double half = kSymbolLength / 2;
    if (symbol.kind == SymbolKind::Ground) {
        return {{symbol.x, symbol.y}};
    }
    if (symbol.vertical) {
        return {{symbol.x, symbol.y - half}, {symbol.x, symbol.y + half}};
    }
    return {{symbol.x - half, symbol.y}, {symbol.x + half, symbol.y}};
}

TEST(LayoutSchematicTest, EveryEndIsConnectedAndTheSymbolsFollowTheLadder) {
    struct Row {
        const char* name;
        LadderNetwork network;
        std::vector<std::string> names; // from the source, generator and ground left out
    };
    const LadderElement shuntL{ElementKind::Inductor, Placement::Shunt, 1e-6};
    const LadderElement seriesC{ElementKind::Capacitor, Placement::Series, 1e-9};
    const Row rows[] = {
        {"pi, N = 3", {50, 50, {shuntL, seriesC, shuntL}}, {"RS", "L1", "C2", "L3", "RL"}},
        {"T, N = 2", {50, 100, {seriesC, shuntL}}, {"RS", "C1", "L2", "RL"}},
        {"T, N = 3 ends in the line",
         {50, 50, {seriesC, shuntL, seriesC}},
         {"RS", "C1", "L2", "C3", "RL"}},
        {"no element", {50, 50, {}}, {"RS", "RL"}},
        {"two series in a row", {50, 50, {seriesC, seriesC}}, {"RS", "C1", "C2", "RL"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const SchematicLayout layout = LayoutSchematic(row.network);
        std::vector<std::string> names;
        double lastX = -1;
        std::vector<Point> ends;
        for (const SchematicSymbol& symbol : layout.symbols) {
            EXPECT_GT(symbol.x, 0);
            EXPECT_LT(symbol.x, layout.width);
            EXPECT_GT(symbol.y, 0);
            EXPECT_LT(symbol.y, layout.height);
            for (const Point end : Terminals(symbol)) {
                ends.push_back(end);
            }
            if (symbol.kind == SymbolKind::Generator || symbol.kind == SymbolKind::Ground) {
                continue;
            }
            names.push_back(symbol.name);
            EXPECT_GT(symbol.x, lastX) << symbol.name << " stands left of the one before";
            lastX = symbol.x;
            EXPECT_EQ(symbol.vertical,
                      symbol.name == "RL" || (symbol.name[0] == 'L' && symbol.name != "RS"));
        }
        EXPECT_EQ(names, row.names);
        // Every symbol's end touches a wire, and every wire's end touches a symbol or a wire.
        for (const Point end : ends) {
            bool touched = false;
            for (const SchematicWire& wire : layout.wires) {
                touched = touched || OnWire(end, wire);
            }
            EXPECT_TRUE(touched) << "a symbol end at " << end.x << ", " << end.y;
        }
        for (const SchematicWire& wire : layout.wires) {
            for (const Point end : {Point{wire.x1, wire.y1}, Point{wire.x2, wire.y2}}) {
                bool touched = false;
                for (const Point symbolEnd : ends) {
                    touched = touched || Same(end, symbolEnd);
                }
                for (const SchematicWire& other : layout.wires) {
                    touched = touched || (&other != &wire && OnWire(end, other));
                }
                EXPECT_TRUE(touched) << "a loose wire end at " << end.x << ", " << end.y;
            }
        }
    }
}

TEST(LayoutSchematicTest, JunctionDotsWhereThreeWiresMeet) {
    const LadderElement shuntL{ElementKind::Inductor, Placement::Shunt, 1e-6};
    const LadderElement seriesC{ElementKind::Capacitor, Placement::Series, 1e-9};
    // Two shunt inductors: two dots each (line and ground); the load's corners have none.
    const SchematicLayout pi = LayoutSchematic({50, 50, {shuntL, seriesC, shuntL}});
    EXPECT_EQ(pi.dots.size(), 4U);
    const SchematicLayout tee = LayoutSchematic({50, 50, {seriesC, shuntL, seriesC}});
    EXPECT_EQ(tee.dots.size(), 2U);
    for (const SchematicDot& dot : tee.dots) {
        EXPECT_TRUE(dot.y == kRailY || dot.y == kGroundY);
    }
}

TEST(LayoutSchematicTest, ValuesBesideTheirSymbols) {
    const SchematicLayout layout = LayoutSchematic(kSmall);
    std::vector<std::string> values;
    for (const SchematicSymbol& symbol : layout.symbols) {
        if (!symbol.name.empty()) {
            values.push_back(symbol.value);
        }
    }
    EXPECT_EQ(values, (std::vector<std::string>{"50,00 \u03A9", "1,274 mH", "9,952 \u00B5F",
                                                "4,700 nH", "75,00 \u03A9"}));
}

} // namespace
} // namespace lchp
