#include "diagnosis/measurement_overlay.h"

#include "filter/engineering.h"
#include "filter/italian_number.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

namespace lchp {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Db(std::complex<double> s) {
    const double db = 20 * std::log10(std::abs(s));
    return std::isfinite(db) ? db : kNaN;
}

std::string DbText(double db) {
    return std::isfinite(db) ? FixedText(db, 2, kMinusSign) + " dB" : "non calcolabile";
}

std::string SignedText(double value, int decimals, const char* unit) {
    if (!std::isfinite(value)) {
        return "non calcolabile";
    }
    return (value > 0 ? "+" : "") + FixedText(value, decimals, kMinusSign) + unit;
}

} // namespace

MeasurementOverlay OverlayOf(const TwoPortData& measurement, const LadderNetwork& design,
                             const std::optional<LadderNetwork>& fitted) {
    LadderNetwork between = design;
    between.sourceR = measurement.referenceR1;
    between.loadR = measurement.referenceR2;
    MeasurementOverlay overlay;
    for (const TouchstonePoint& point : measurement.points) {
        if (!(point.f > 0)) {
            continue;
        }
        const Scattering model = ScatteringAt(between, point.f);
        overlay.f.push_back(point.f);
        overlay.measuredS21Db.push_back(Db(point.s.s21));
        overlay.measuredS11Db.push_back(Db(point.s.s11));
        overlay.designS21Db.push_back(Db(model.s21));
        overlay.designS11Db.push_back(Db(model.s11));
        const double degrees = std::arg(point.s.s21 / model.s21) * 180 / std::numbers::pi;
        overlay.s21PhaseDifferenceDeg.push_back(std::isfinite(degrees) ? degrees : kNaN);
        if (fitted) {
            const Scattering fit = ScatteringAt(*fitted, point.f);
            overlay.fittedS21Db.push_back(Db(fit.s21));
            overlay.fittedS11Db.push_back(Db(fit.s11));
        }
    }
    return overlay;
}

std::size_t NearestMeasured(const MeasurementOverlay& overlay, double f, bool logarithmic) {
    const std::vector<double>& grid = overlay.f;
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
    const double low = *(above - 1);
    const double high = *above;
    const bool lowerNearer = logarithmic && f > 0 ? f / low < high / f : f - low < high - f;
    const auto index = static_cast<std::size_t>(above - grid.begin());
    return lowerNearer ? index - 1 : index;
}

std::string MeasurementReadout(const MeasurementOverlay& overlay, std::size_t index) {
    if (index >= overlay.f.size()) {
        return {};
    }
    const double s21 = overlay.measuredS21Db[index];
    const double s11 = overlay.measuredS11Db[index];
    return "misura a " + EngineeringText(overlay.f[index], "Hz") + ": S21 " + DbText(s21) +
           " (\u0394 " + SignedText(s21 - overlay.designS21Db[index], 2, " dB") + ") \u00B7 S11 " +
           DbText(s11) + " (\u0394 " + SignedText(s11 - overlay.designS11Db[index], 2, " dB") +
           ") \u00B7 \u0394 fase S21 " +
           SignedText(overlay.s21PhaseDifferenceDeg[index], 1, "\u00B0");
}

std::string MeasuredMarkersDifference(const MeasurementOverlay& overlay, std::size_t first,
                                      std::size_t second) {
    if (first >= overlay.f.size() || second >= overlay.f.size()) {
        return {};
    }
    return "misura: \u0394dB S21 = " +
           DbText(overlay.measuredS21Db[second] - overlay.measuredS21Db[first]);
}

} // namespace lchp
