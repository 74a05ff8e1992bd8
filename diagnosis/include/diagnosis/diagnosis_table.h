#pragma once

#include "diagnosis/as_built_fit.h"
#include "filter/engineering.h"
#include "filter/standard_parts.h"
#include "tolerance/tolerances.h"

#include <optional>
#include <string>
#include <vector>

namespace lchp {

// One line of the as-built diagnosis: a part's value (or an inductor's Q, or a stray
// capacitance) as designed and as the measurement shows it.
struct DiagnosisRow {
    std::string part; // "L1", "Q di L1", "Cp nodo 2"
    FitQuantity quantity;
    std::string unit; // "H", "F", or empty for a Q
    double
        design; // H, F or the Q; NaN where the design gives none (an ideal inductor's Q, a stray)
    double fitted;             // H, F or the Q
    double deviationPercent;   // (fitted - design) / design * 100; NaN without a design value
    double uncertaintyPercent; // two standard uncertainties (about 95 %), %; infinity if unseen
    bool determined;
    // A determined inductance or capacitance further from its design value than its kind's
    // tolerance.
    bool outOfTolerance;
    // With outOfTolerance: the standard value of the kind's series nearest the design value, the
    // part that brings the response back.
    std::optional<StandardValue> replacement;
    // "non determinato", "non separabile da C2", "fuori tolleranza (±2 %)", or empty.
    std::string note;
};

// The rows of the report, in its order (values, then Q, then stray capacitances). The design
// values are the fit's start (the design's); tolerances and series are those of the parts bought.
std::vector<DiagnosisRow> DiagnosisTable(const FitReport& report, const Tolerances& tolerances,
                                         PartSeries series);

// The cells of a row as the window shows them: part, design, fitted, deviation, uncertainty
// ("—" from 1000 %), verdict (the note, "entro tolleranza" for a value without one), standard
// value. Values in engineering notation with their unit ("1,274 µH"), percentages
// with a decimal comma and sign ("-12,03 %"), "—" where a cell has nothing.
std::vector<std::string> DiagnosisCells(const DiagnosisRow& row);

// One sentence on the fit as a whole: outcome, steps, frequencies and the RMS residual before and
// after, or the refusal's reason.
std::string DiagnosisSummary(const FitReport& report);

} // namespace lchp
