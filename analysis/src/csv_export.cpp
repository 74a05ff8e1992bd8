#include "analysis/csv_export.h"

#include <array>
#include <charconv>
#include <cmath>

namespace lchp {

namespace {

const char* CsvUnit(Curve curve) {
    switch (curve) {
    case Curve::RealPhase:
    case Curve::ClassicPhase:
        return " (°)";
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

void AppendCsvNumber(std::string& csv, double value, CsvStyle style) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::scientific)
                         .ptr;
    for (const char* c = buffer.data(); c != end; ++c) {
        if (style == CsvStyle::ItalianExcel && *c == '.') {
            csv += ',';
        } else if (style == CsvStyle::ItalianExcel && *c == 'e') {
            csv += 'E';
        } else {
            csv += *c;
        }
    }
}

std::string CurvesCsv(const CurveSet& curves, const CurveMask& visible, CsvStyle style) {
    const char separator = style == CsvStyle::ItalianExcel ? ';' : ',';
    std::string csv = style == CsvStyle::ItalianExcel ? "\xEF\xBB\xBF" : "";
    csv += "frequenza (Hz)";
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        if (visible[c]) {
            const auto curve = static_cast<Curve>(c);
            csv += separator;
            csv += CurveShortName(curve, curves);
            csv += CsvUnit(curve);
        }
    }
    csv += '\n';
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        AppendCsvNumber(csv, curves.f[i], style);
        for (std::size_t c = 0; c < kCurveCount; ++c) {
            if (!visible[c]) {
                continue;
            }
            csv += separator;
            const double value = curves.values[c][i];
            if (std::isfinite(value)) {
                AppendCsvNumber(csv, value, style);
            }
        }
        csv += '\n';
    }
    return csv;
}

} // namespace lchp
