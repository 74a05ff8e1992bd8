#pragma once

#include "filter/ladder_network.h"

#include <string>
#include <vector>

namespace lchp {

// The schematic of a ladder between its generator and its load, as plain geometry for a painter:
// units are pixels at scale 1, y grows downwards. The signal line runs along kRailY, the ground
// line along kGroundY.

inline constexpr double kRailY = 44;
inline constexpr double kGroundY = 144;
// Length of a symbol along its wires.
inline constexpr double kSymbolLength = 40;

// A straight wire.
struct SchematicWire {
    double x1, y1, x2, y2;
};

enum class SymbolKind { Resistor, Inductor, Capacitor, Generator, Ground };

// A component symbol centred on (x, y), lying along its wires: vertical for an element to ground,
// horizontal for one in the line. Its texts stand beside it (right of a vertical symbol, above a
// horizontal one).
struct SchematicSymbol {
    SymbolKind kind;
    bool vertical;
    double x, y;
    std::string name;  // "L1", "RS"; empty for the generator and the ground
    std::string value; // "1,592 µH"; empty where there is none
};

// A junction of three wires.
struct SchematicDot {
    double x, y;
};

struct SchematicLayout {
    double width = 0;
    double height = 0;
    std::vector<SchematicWire> wires;
    std::vector<SchematicSymbol> symbols;
    std::vector<SchematicDot> dots;
};

// The picture of the network: the generator with RS in the line, then each element in its own
// column from the source (a shunt element from the line to ground, a series one in the line),
// then RL to ground, a ground symbol under the generator. Values with 4 significant digits.
SchematicLayout LayoutSchematic(const LadderNetwork& network);

} // namespace lchp
