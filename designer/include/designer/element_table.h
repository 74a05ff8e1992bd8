#pragma once

#include "filter/engineering.h"
#include "filter/ladder_network.h"
#include "filter/standard_parts.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One row of the element table, every cell as the user reads it.
struct ElementRow {
    std::string designator; // "L1", "C2", ...
    std::string kind;       // "Induttore in parallelo", "Condensatore in serie"
    std::string value;      // exact value, 4 significant digits: "1,592 µH"
    std::string standard;   // the series' nearest value: "1,500 µH"; "non disponibile" without one
    std::string deviation;  // (standard - exact) / exact: "−5,76 %"; empty without a standard
};

// The rows of the network's elements from the source, with standard values from series.
std::vector<ElementRow> ElementRows(const LadderNetwork& network, ESeries series);

// The rows of the network's elements from the source, each with its standard value from its
// kind's series.
std::vector<ElementRow> ElementRows(const LadderNetwork& network, PartSeries series);

// The network with every element replaced by its nearest value in series, terminations as they
// are; nullopt when an element has none (see NearestStandard).
std::optional<LadderNetwork> StandardNetwork(const LadderNetwork& network, ESeries series);

} // namespace lchp
