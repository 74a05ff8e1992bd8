#pragma once

#include <vector>

namespace lchp {

// What a ladder element is made of.
enum class ElementKind { Inductor, Capacitor };

// Where a ladder element stands: across the line (to ground) or in series with it.
enum class Placement { Shunt, Series };

// One reactive element of a ladder, ideal: an inductance in H or a capacitance in F.
struct LadderElement {
    ElementKind kind = ElementKind::Inductor;
    Placement placement = Placement::Shunt;
    double value = 0; // H for an inductor, F for a capacitor
};

// Any ladder of shunt and series inductors and capacitors between a source resistance and a load
// resistance. elements runs from the source side to the load side; two shunt elements in a row
// stand in parallel, two series elements in a row in series.
struct LadderNetwork {
    double sourceR = 0; // ohm
    double loadR = 0;   // ohm
    std::vector<LadderElement> elements;
};

} // namespace lchp
