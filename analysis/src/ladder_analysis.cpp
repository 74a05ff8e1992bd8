#include "analysis/ladder_analysis.h"

#include "analysis/frequency_axis.h"
#include "analysis/si_text.h"
#include "filter/engineering.h"
#include "filter/italian_number.h"
#include "filter/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>

namespace lchp {

namespace {

constexpr int kSamplesPerBand = 4000;
// How far from its edge a band that goes on is walked, as a ratio.
constexpr double kBandReach = 1e4;

// Frequencies from edge towards far (either side of it), dense at the edge: edge (far / edge)^(t^2)
// for t evenly spaced from 0 to 1.
std::vector<double> WalkFrom(double edge, double far) {
    std::vector<double> f;
    f.reserve(kSamplesPerBand + 1);
    const double logRatio = std::log(far / edge);
    for (int i = 0; i <= kSamplesPerBand; ++i) {
        const double t = static_cast<double>(i) / kSamplesPerBand;
        f.push_back(edge * std::exp(logRatio * t * t));
    }
    f.back() = far;
    return f;
}

std::vector<double> BandFrequencies(const LevelLimit& limit) {
    if (limit.floor) {
        const double far = std::isfinite(limit.highHz) ? limit.highHz : limit.lowHz * kBandReach;
        return WalkFrom(limit.lowHz, far);
    }
    const double far = limit.lowHz > 0 ? limit.lowHz : limit.highHz / kBandReach;
    return WalkFrom(limit.highHz, far);
}

bool Usable(const LevelLimit& limit) {
    const bool edgesOk =
        limit.floor ? std::isfinite(limit.lowHz) && limit.lowHz > 0 && limit.highHz > limit.lowHz
                    : std::isfinite(limit.highHz) && limit.highHz > 0 && limit.lowHz >= 0 &&
                          limit.lowHz < limit.highHz;
    return edgesOk && std::isfinite(limit.levelDb);
}

} // namespace

MaskVerdict CheckMask(const LadderNetwork& network, const YieldMask& mask) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    MaskVerdict verdict;
    if (mask.limits.empty() || NetworkProblem(network)) {
        return {false, kNaN, 0};
    }
    double worst = std::numeric_limits<double>::infinity();
    for (const LevelLimit& limit : mask.limits) {
        if (!Usable(limit)) {
            return {false, kNaN, 0};
        }
        const std::vector<double> frequencies = BandFrequencies(limit);
        for (const NetworkSample& sample : NetworkCurve(network, frequencies)) {
            if (std::isnan(sample.s21Db)) {
                return {false, kNaN, 0};
            }
            const double margin =
                limit.floor ? sample.s21Db - limit.levelDb : limit.levelDb - sample.s21Db;
            if (margin < worst) {
                worst = margin;
                verdict.worstHz = sample.f;
            }
        }
    }
    verdict.worstMarginDb = worst;
    verdict.met = worst >= -kMaskSlackDb;
    return verdict;
}

std::string MaskVerdictText(const std::string& who, const MaskVerdict& verdict, bool hasMask) {
    std::string text = who + ": ";
    if (!hasMask) {
        return text + "nessun requisito da verificare";
    }
    if (std::isnan(verdict.worstMarginDb)) {
        return text + "requisiti non verificabili (livello non calcolabile)";
    }
    const std::string where = EngineeringText(verdict.worstHz, "Hz");
    if (verdict.met) {
        // Inside by rounding only reads as 0,00, never as -0,00.
        const double margin = std::max(verdict.worstMarginDb, 0.0);
        return text + "requisiti rispettati, margine minimo " + FixedText(margin, 2, kMinusSign) +
               " dB a " + where;
    }
    return text + "requisiti NON rispettati, " + FixedText(-verdict.worstMarginDb, 2, kMinusSign) +
           " dB oltre il limite a " + where;
}

namespace {

// Below this many frequencies a second thread costs more than it saves.
constexpr std::size_t kPointsWorthAThread = 1024;

void FillCurves(const LadderAnalysisDesign& design, const std::vector<double>& f, std::size_t begin,
                std::size_t end, LadderCurveSet& curves) {
    const auto at = [&curves](DesignCurve curve) -> std::vector<double>& {
        return curves.values[static_cast<std::size_t>(curve)];
    };
    for (std::size_t i = begin; i < end; ++i) {
        const NetworkSample sample = NetworkSampleAt(design.network, f[i]);
        at(DesignCurve::S21)[i] = sample.s21Db;
        at(DesignCurve::S11)[i] = sample.s11Db;
        at(DesignCurve::Phase)[i] = sample.phaseDeg;
        at(DesignCurve::GroupDelay)[i] = sample.groupDelay;
        if (design.standard) {
            at(DesignCurve::StandardS21)[i] = NetworkSampleAt(*design.standard, f[i]).s21Db;
        }
    }
}

} // namespace

LadderCurveSet ComputeLadderCurves(const LadderAnalysisDesign& design, std::vector<double> f) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    LadderCurveSet curves;
    curves.standardSeries = design.standardSeries;
    curves.inductorSeries = design.inductorSeries;
    for (std::vector<double>& values : curves.values) {
        values.assign(f.size(), kNaN);
    }
    // Each point stands on its own: the upper half goes to a second thread, writing only its
    // own elements of the preallocated curves.
    std::size_t serialEnd = f.size();
    std::optional<std::jthread> upper;
    if (f.size() >= kPointsWorthAThread && std::thread::hardware_concurrency() > 1) {
        try {
            upper.emplace(FillCurves, std::cref(design), std::cref(f), f.size() / 2, f.size(),
                          std::ref(curves));
            serialEnd = f.size() / 2;
        } catch (const std::system_error&) {
            // No thread to be had: this one does it all.
        }
    }
    FillCurves(design, f, 0, serialEnd, curves);
    upper.reset(); // joins
    curves.f = std::move(f);
    return curves;
}

std::string StandardSeriesText(const LadderAnalysisDesign& design) {
    const std::string capacitors(ESeriesName(design.standardSeries));
    if (!design.inductorSeries || *design.inductorSeries == design.standardSeries) {
        return capacitors;
    }
    return "L " + std::string(ESeriesName(*design.inductorSeries)) + ", C " + capacitors;
}

PartSeries StandardPartSeries(const LadderAnalysisDesign& design) {
    return {design.inductorSeries.value_or(design.standardSeries), design.standardSeries};
}

std::string LadderCurveName(DesignCurve curve, ESeries series) {
    switch (curve) {
    case DesignCurve::S21:
        return "S21 (dB)";
    case DesignCurve::S11:
        return "S11 (dB)";
    case DesignCurve::Phase:
        return "Fase di S21 (\u00B0)";
    case DesignCurve::GroupDelay:
        return "Ritardo di gruppo";
    case DesignCurve::StandardS21:
        break;
    }
    return "S21, valori standard " + std::string(ESeriesName(series)) + " (dB)";
}

namespace {

std::string ReadoutValue(DesignCurve curve, double value) {
    if (std::isnan(value)) {
        return "non calcolabile";
    }
    switch (curve) {
    case DesignCurve::Phase:
        return FixedText(value, 1, kMinusSign) + "\u00B0";
    case DesignCurve::GroupDelay:
        return EngineeringText(value, "s");
    case DesignCurve::S21:
    case DesignCurve::S11:
    case DesignCurve::StandardS21:
        break;
    }
    return FixedText(value, 2, kMinusSign) + " dB";
}

// The standard twin's series in a column or read-out name: "E24", or "L E12/C E24" when the kinds
// differ (no comma, which would split a CSV column).
std::string CurveSeriesName(const LadderCurveSet& curves) {
    const std::string capacitors(ESeriesName(curves.standardSeries));
    if (!curves.inductorSeries || *curves.inductorSeries == curves.standardSeries) {
        return capacitors;
    }
    return "L " + std::string(ESeriesName(*curves.inductorSeries)) + "/C " + capacitors;
}

std::string ReadoutName(DesignCurve curve, const LadderCurveSet& curves) {
    switch (curve) {
    case DesignCurve::S21:
        return "S21";
    case DesignCurve::S11:
        return "S11";
    case DesignCurve::Phase:
        return "fase";
    case DesignCurve::GroupDelay:
        return "ritardo";
    case DesignCurve::StandardS21:
        break;
    }
    return "S21 " + CurveSeriesName(curves);
}

} // namespace

std::string LadderPointReadout(const LadderCurveSet& curves, std::size_t index,
                               const LadderCurveMask& visible) {
    if (index >= curves.f.size()) {
        return {};
    }
    std::string text = "f = " + SiText(curves.f[index], "Hz");
    for (std::size_t c = 0; c < kLadderCurveCount; ++c) {
        if (visible[c]) {
            const auto curve = static_cast<DesignCurve>(c);
            text += " \u00B7 " + ReadoutName(curve, curves) + " " +
                    ReadoutValue(curve, curves.values[c][index]);
        }
    }
    return text;
}

ExportText LadderCurvesCsv(const LadderCurveSet& curves, bool withStandard, CsvStyle style) {
    if (curves.f.empty()) {
        return Refused("Nessuna frequenza da scrivere. Nessun file è stato scritto.");
    }
    const char separator = style == CsvStyle::ItalianExcel ? ';' : ',';
    const std::size_t count = withStandard ? kLadderCurveCount : kLadderCurveCount - 1;
    std::string csv = style == CsvStyle::ItalianExcel ? "\xEF\xBB\xBF" : "";
    csv += "frequenza (Hz)";
    const char* headers[] = {"S21 (dB)", "S11 (dB)", "fase S21 (\u00B0)", "ritardo di gruppo (s)"};
    for (const char* header : headers) {
        csv += separator;
        csv += header;
    }
    if (withStandard) {
        csv += separator;
        csv += "S21 " + CurveSeriesName(curves) + " (dB)";
    }
    csv += '\n';
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        AppendCsvNumber(csv, curves.f[i], style);
        for (std::size_t c = 0; c < count; ++c) {
            csv += separator;
            const double value = curves.values[c][i];
            if (std::isfinite(value)) {
                AppendCsvNumber(csv, value, style);
            }
        }
        csv += '\n';
    }
    return Exported(std::move(csv));
}

std::vector<double> ExportFrequencies(double cutoffHz) {
    if (!(std::isfinite(cutoffHz) && cutoffHz > 0)) {
        return {};
    }
    return FrequencyGrid(cutoffHz / 10, cutoffHz * 10, 201, true);
}

} // namespace lchp
