#include "diagnosis/diagnosis_table.h"

#include "filter/italian_number.h"

#include <cmath>
#include <limits>

namespace lchp {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr const char* kNothing = "—";
constexpr double kLargestShownUncertainty = 1000; // %

std::string Percent(double value, bool withSign) {
    if (!std::isfinite(value)) {
        return kNothing;
    }
    const std::string digits = FixedText(value, 2, kMinusSign);
    return (withSign && value > 0 ? "+" : "") + digits + " %";
}

const char* UnitOf(const FitParameter& parameter) {
    if (parameter.quantity == FitQuantity::InductorQ) {
        return "";
    }
    return parameter.kind == ElementKind::Inductor ? "H" : "F";
}

std::string Note(const FittedValue& value, const FitReport& report, bool outOfTolerance,
                 double tolerancePercent) {
    if (!value.determined) {
        return value.inseparableFrom
                   ? "non separabile da " + report.values[*value.inseparableFrom].parameter.name
                   : std::string("non determinato");
    }
    if (outOfTolerance) {
        return "fuori tolleranza (±" + FixedText(tolerancePercent, 1, kMinusSign) + " %)";
    }
    return {};
}

} // namespace

std::vector<DiagnosisRow> DiagnosisTable(const FitReport& report, const Tolerances& tolerances,
                                         PartSeries series) {
    std::vector<DiagnosisRow> rows;
    for (const FittedValue& value : report.values) {
        const FitParameter& parameter = value.parameter;
        DiagnosisRow row{parameter.name,
                         parameter.quantity,
                         UnitOf(parameter),
                         kNaN,
                         value.fitted,
                         kNaN,
                         2 * value.sigma * 100,
                         value.determined,
                         false,
                         std::nullopt,
                         {}};
        double tolerancePercent = 0;
        if (parameter.fromDesign) {
            row.design = parameter.start;
        }
        if (parameter.quantity == FitQuantity::Value) {
            tolerancePercent = TolerancePercentFor(parameter.kind, tolerances);
            const double deviation = std::abs(value.fitted / parameter.start - 1) * 100;
            row.outOfTolerance = value.determined && deviation > tolerancePercent;
            if (row.outOfTolerance) {
                row.replacement =
                    NearestStandard(parameter.start, SeriesFor(parameter.kind, series));
            }
        }
        if (std::isfinite(row.design)) {
            row.deviationPercent = (value.fitted - row.design) / row.design * 100;
        }
        row.note = Note(value, report, row.outOfTolerance, tolerancePercent);
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> DiagnosisCells(const DiagnosisRow& row) {
    const auto value = [&](double v) {
        if (!std::isfinite(v)) {
            return std::string(kNothing);
        }
        return row.unit.empty() ? SignificantText(v, 3, kMinusSign) : EngineeringText(v, row.unit);
    };
    // Beyond a thousand per cent the figure says nothing the verdict does not.
    const std::string uncertainty = row.uncertaintyPercent < kLargestShownUncertainty
                                        ? "±" + Percent(row.uncertaintyPercent, false)
                                        : std::string(kNothing);
    const std::string standard =
        row.replacement ? EngineeringText(row.replacement->value, row.unit) : std::string(kNothing);
    return {row.part,
            value(row.design),
            row.determined ? value(row.fitted) : "(" + value(row.fitted) + ")",
            Percent(row.deviationPercent, true),
            uncertainty,
            row.note.empty() ? (row.quantity == FitQuantity::Value ? "entro tolleranza" : kNothing)
                             : row.note,
            standard};
}

std::string DiagnosisSummary(const FitReport& report) {
    if (report.outcome == FitOutcome::Refused) {
        return report.problem;
    }
    const char* outcome = report.outcome == FitOutcome::Converged   ? "Fit convergente"
                          : report.outcome == FitOutcome::Cancelled ? "Fit interrotto"
                                                                    : "Fit non convergente";
    return std::string(outcome) + " in " + std::to_string(report.iterations) + " passi su " +
           std::to_string(report.points) + " frequenze: residuo RMS " +
           Percent(report.rms * 100, false) + " (" + Percent(report.startRms * 100, false) +
           " con i valori di progetto).";
}

} // namespace lchp
