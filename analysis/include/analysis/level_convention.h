#pragma once

#include <string>

namespace lchp {

// What 0 dB means on the analysis' level axis. The circuit model gives V_load / V_source, which
// a matched pass band holds at 1/2 (-6.02 dB); S21 between equal terminations is twice that, so
// that the pass band sits at 0 dB as engineers read a filter.
enum class LevelConvention {
    S21,           // 20 log10 |2 V_load / V_source|, 0 dB in the pass band
    LoadOverSource // 20 log10 |V_load / V_source|, -6.02 dB in the pass band
};

// 20 log10 2 (dB), correctly rounded: what S21 adds to the level of V_load / V_source.
inline constexpr double kS21OverLoadDb = 6.0205999132796239042747778944898605353637976;

// The dB added to a level of V_load / V_source to read it in convention: kS21OverLoadDb or 0.
constexpr double LevelOffsetDb(LevelConvention convention) {
    return convention == LevelConvention::S21 ? kS21OverLoadDb : 0.0;
}

// The selector's text: "S21 (0 dB in banda passante)", "Vu / Vg (−6,02 dB in banda)".
std::string ConventionName(LevelConvention convention);

// The short name that axis titles, read-outs and file headers carry: "S21", "Vu/Vg".
std::string ConventionShortName(LevelConvention convention);

} // namespace lchp
