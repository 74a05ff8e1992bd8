#include "analysis/analysis_curves.h"

#include "analysis/si_text.h"
#include "filter/cell_response.h"
#include "filter/italian_number.h"
#include "filter/level_phase.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace lchp {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double FiniteOrNaN(double value) {
    return std::isfinite(value) ? value : kNaN;
}

std::vector<double>& Column(CurveSet& curves, Curve curve) {
    return curves.values[static_cast<std::size_t>(curve)];
}

// A level of V_load / V_source in the set's convention. Vu/Vg adds nothing, not even 0, which
// would turn a -0 into +0.
double InConvention(double levelDb, LevelConvention convention) {
    return convention == LevelConvention::S21 ? levelDb + kS21OverLoadDb : levelDb;
}

void FillClassic(CurveSet& curves, const AnalysisDesign& design) {
    auto& level = Column(curves, Curve::ClassicLevel);
    auto& phase = Column(curves, Curve::ClassicPhase);
    const auto cells = static_cast<std::int16_t>(design.cells);
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        if (!(curves.f[i] > 0)) {
            continue; // the classic chart starts at 1 Hz: it has no level at 0 Hz or below
        }
        const Complex H = CellResponse(curves.f[i], design.R, design.L, design.C);
        level[i] = FiniteOrNaN(InConvention(AmplitudeDb(H, cells), curves.convention));
        phase[i] = FiniteOrNaN(PhaseDeg(H));
    }
}

// Where a ladder's samples go; the standard-value circuit shows its level only.
struct LadderColumns {
    Curve level;
    std::optional<Curve> phase;
    std::optional<Curve> delay;
};

void FillLadder(CurveSet& curves, const Ladder& ladder, const LadderColumns& columns) {
    const std::vector<LadderSample> samples = LadderCurve(ladder, curves.f);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double level = FiniteOrNaN(InConvention(samples[i].levelDb, curves.convention));
        Column(curves, columns.level)[i] = level;
        // Where the level overflows, the phase's formula may still yield a number; it would be
        // a phase of nothing.
        if (std::isnan(level)) {
            continue;
        }
        if (columns.phase) {
            Column(curves, *columns.phase)[i] = FiniteOrNaN(samples[i].phaseDeg);
        }
        if (columns.delay) {
            Column(curves, *columns.delay)[i] = FiniteOrNaN(samples[i].groupDelay);
        }
    }
}

// The classic level's floor, -40 dB of V_load / V_source, in the set's convention, without
// trailing zeros: "−40 dB", "−33,98 dB".
std::string ClassicFloorText(const CurveSet& curves) {
    std::string text = FixedText(InConvention(-40, curves.convention), 2, kMinusSign);
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == ',') {
        text.pop_back();
    }
    return text + " dB";
}

std::string SeriesName(ESeries series) {
    return series == ESeries::E12 ? "E12" : "E24";
}

std::string ValueText(Curve curve, double value) {
    if (std::isnan(value)) {
        return "non calcolabile";
    }
    switch (curve) {
    case Curve::RealLevel:
    case Curve::ClassicLevel:
    case Curve::StandardLevel:
        return FixedText(value, 2, kMinusSign) + " dB";
    case Curve::RealPhase:
    case Curve::ClassicPhase:
        return FixedText(value, 1, kMinusSign) + "°";
    case Curve::RealDelay:
        break;
    }
    return SiText(value, "s");
}

} // namespace

CurveSet ComputeCurves(const AnalysisDesign& design, ESeries series, LevelConvention convention,
                       std::vector<double> f) {
    CurveSet curves;
    curves.f = std::move(f);
    curves.series = series;
    curves.convention = convention;
    curves.cells = design.cells;
    for (auto& column : curves.values) {
        column.assign(curves.f.size(), kNaN);
    }
    FillClassic(curves, design);
    FillLadder(curves, DesignLadder(design),
               {Curve::RealLevel, Curve::RealPhase, Curve::RealDelay});
    if (const auto standard = StandardLadder(design, series)) {
        FillLadder(curves, *standard, {Curve::StandardLevel, std::nullopt, std::nullopt});
    }
    return curves;
}

std::string CurveName(Curve curve, const CurveSet& curves) {
    const std::string level = "Livello " + ConventionShortName(curves.convention);
    switch (curve) {
    case Curve::RealLevel:
        return level + ", circuito reale";
    case Curve::RealPhase:
        return "Fase, circuito reale";
    case Curve::RealDelay:
        return "Ritardo di gruppo, circuito reale";
    case Curve::ClassicLevel:
        return level + ", formula classica (limitato a " + ClassicFloorText(curves) + ")";
    case Curve::ClassicPhase:
        return curves.cells == 2 ? "Fase, formula classica (una cellula)"
                                 : "Fase, formula classica";
    case Curve::StandardLevel:
        break;
    }
    return level + ", valori standard " + SeriesName(curves.series);
}

std::string CurveShortName(Curve curve, const CurveSet& curves) {
    const std::string level = ConventionShortName(curves.convention);
    switch (curve) {
    case Curve::RealLevel:
        return level + " reale";
    case Curve::RealPhase:
        return "fase reale";
    case Curve::RealDelay:
        return "ritardo di gruppo";
    case Curve::ClassicLevel:
        return level + " classico";
    case Curve::ClassicPhase:
        return curves.cells == 2 ? "fase classica di una cellula" : "fase classica";
    case Curve::StandardLevel:
        break;
    }
    return level + " " + SeriesName(curves.series);
}

std::size_t NearestIndex(const CurveSet& curves, double f, bool logarithmic) {
    const auto& grid = curves.f;
    if (grid.empty() || std::isnan(f)) {
        return grid.size();
    }
    const auto above = std::lower_bound(grid.begin(), grid.end(), f);
    if (above == grid.begin()) {
        return 0;
    }
    if (above == grid.end()) {
        return grid.size() - 1;
    }
    const double upper = *above;
    const double lower = *(above - 1);
    const bool upperNearer =
        logarithmic && lower > 0 ? upper / f < f / lower : upper - f < f - lower;
    const auto index = static_cast<std::size_t>(above - grid.begin());
    return upperNearer ? index : index - 1;
}

std::string PointReadout(const CurveSet& curves, std::size_t index, const CurveMask& visible) {
    if (index >= curves.f.size()) {
        return {};
    }
    std::string text = "f = " + SiText(curves.f[index], "Hz");
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        if (!visible[c]) {
            continue;
        }
        const auto curve = static_cast<Curve>(c);
        text +=
            " · " + CurveShortName(curve, curves) + " " + ValueText(curve, curves.values[c][index]);
    }
    return text;
}

std::optional<AxisSpan> CurvesSpan(const CurveSet& curves, const std::vector<Curve>& which,
                                   double step, double floor) {
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const Curve curve : which) {
        for (const double value : curves.Of(curve)) {
            if (std::isfinite(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    if (low > high) {
        return std::nullopt;
    }
    if (step > 0) {
        low = std::floor(low / step) * step;
        high = std::ceil(high / step) * step;
    } else {
        const double margin = (high - low) / 20;
        low -= margin;
        high += margin;
    }
    const double widen = step > 0 ? step : (low != 0 ? std::fabs(low) : 1);
    low = std::max(low, floor);
    if (!(low < high)) {
        high = low + widen;
    }
    return AxisSpan{low, high};
}

} // namespace lchp
