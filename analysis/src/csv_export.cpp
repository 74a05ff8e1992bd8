#include "analysis/csv_export.h"

#include "filter/number_text.h"

#include <cmath>

namespace lchp {

namespace {

const char* CsvUnit(Curve curve) {
    switch (curve) {
    case Curve::RealPhase:
    case Curve::ClassicPhase:
        return " (gradi)";
    case Curve::RealDelay:
        return " (s)";
    case Curve::RealLevel:
    case Curve::ClassicLevel:
    case Curve::StandardLevel:
        break;
    }
    return " (dB)";
}

} // namespace

std::string CurvesCsv(const CurveSet& curves, const CurveMask& visible, ESeries series) {
    std::string csv = "frequenza (Hz)";
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        if (visible[c]) {
            const auto curve = static_cast<Curve>(c);
            csv += ',';
            csv += CurveShortName(curve, series);
            csv += CsvUnit(curve);
        }
    }
    csv += '\n';
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        csv += NumberToText(curves.f[i]);
        for (std::size_t c = 0; c < kCurveCount; ++c) {
            if (!visible[c]) {
                continue;
            }
            csv += ',';
            const double value = curves.values[c][i];
            if (std::isfinite(value)) {
                csv += NumberToText(value);
            }
        }
        csv += '\n';
    }
    return csv;
}

} // namespace lchp
