#pragma once

#include "analysis/analysis_design.h"
#include "analysis/level_convention.h"
#include "filter/engineering.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace lchp {

// The curves of the analysis, in the order of the legend. Levels are in the set's convention.
enum class Curve {
    RealLevel,     // the drawn circuit, dB
    RealPhase,     // the drawn circuit, degrees, continuous
    RealDelay,     // the drawn circuit's group delay, s
    ClassicLevel,  // the classic chart's level of 1 or 2 cells, dB, floored at -40 dB Vu/Vg
    ClassicPhase,  // the classic chart's phase of one cell, degrees, 0 to 360
    StandardLevel, // the drawn circuit with standard L and C, dB
};
inline constexpr std::size_t kCurveCount = 6;
using CurveMask = std::array<bool, kCurveCount>;

// Every curve at the same frequencies; NaN where a value cannot be computed (not finite, a bad
// design, no standard value, f <= 0), and the real phase and delay wherever the real level is.
// With them, what their names depend on.
struct CurveSet {
    std::vector<double> f; // Hz, ascending
    std::array<std::vector<double>, kCurveCount> values;
    ESeries series = ESeries::E12;
    LevelConvention convention = LevelConvention::S21;
    int cells = 1;

    const std::vector<double>& Of(Curve curve) const {
        return values[static_cast<std::size_t>(curve)];
    }
};

// The curves of design at the ascending frequencies f, levels in convention. The classic ones are
// the classic chart's own numbers, bit for bit: PhaseDeg and AmplitudeDb of CellResponse(f, R, L,
// C), the level plus exactly LevelOffsetDb(convention) in S21.
CurveSet ComputeCurves(const AnalysisDesign& design, ESeries series, LevelConvention convention,
                       std::vector<double> f);

// The legend's name of a curve of curves, without the unit its axis gives: "Livello S21, circuito
// reale", "Livello S21, formula classica (limitato a −33,98 dB)", "Fase, formula classica (una
// cellula)" for two cells, "Livello Vu/Vg, valori standard E12" ...
std::string CurveName(Curve curve, const CurveSet& curves);

// The short name that the tracer and CSV headers use: "S21 reale", "Vu/Vg classico", "S21 E12",
// "fase reale", "fase classica di una cellula" (two cells) ...
std::string CurveShortName(Curve curve, const CurveSet& curves);

// Index of the frequency of curves nearest to f (by ratio on a logarithmic axis, by difference
// otherwise); curves.f.size() when there is none or f is NaN.
std::size_t NearestIndex(const CurveSet& curves, double f, bool logarithmic);

// The values at index of the visible curves, for the tracer:
// "f = 1,000 MHz · S21 reale −0,97 dB · fase reale 135,2° · ritardo di gruppo 318,3 ns".
// Levels with two decimals, phases with one, delays and frequency with an SI prefix, U+2212 for a
// minus sign; a value that cannot be computed reads "non calcolabile". Empty for an index out of
// range.
std::string PointReadout(const CurveSet& curves, std::size_t index, const CurveMask& visible);

// A range of an axis, low < high.
struct AxisSpan {
    double low = 0;
    double high = 0;
};

// The span of the finite values of the given curves, widened outward to whole multiples of step
// (step > 0) or by a twentieth of its width on each side (step 0), then cut at floor; when that
// leaves nothing (one value, or all below floor) it reaches step above its low end (for step 0,
// the low end's magnitude, or 1 at 0).
// nullopt when no value is finite.
std::optional<AxisSpan> CurvesSpan(const CurveSet& curves, const std::vector<Curve>& which,
                                   double step, double floor);

} // namespace lchp
