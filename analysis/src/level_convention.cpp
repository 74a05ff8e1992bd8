#include "analysis/level_convention.h"

namespace lchp {

std::string ConventionName(LevelConvention convention) {
    return convention == LevelConvention::S21 ? "S21 (0 dB in banda passante)"
                                              : "Vu / Vg (−6,02 dB in banda)";
}

std::string ConventionShortName(LevelConvention convention) {
    return convention == LevelConvention::S21 ? "S21" : "Vu/Vg";
}

} // namespace lchp
