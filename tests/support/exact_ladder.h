#pragma once

#include "filter/ladder.h"

#include <numbers>

namespace lchp {

// The maximally flat cell with pi exact: omega0 L = R and omega0 C = 1 / (2 R). At Fo one cell
// passes exactly (-1 + j) / 4 and two cells (1 - 2j) / 10.
inline Ladder ExactLadder(double Fo, double R, int cells) {
    const double omega0 = 2 * std::numbers::pi * Fo;
    return {R, R / omega0, 1 / (2 * omega0 * R), cells};
}

} // namespace lchp
