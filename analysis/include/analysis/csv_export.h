#pragma once

#include "analysis/analysis_curves.h"

#include <string>

namespace lchp {

// The two forms a CSV file is written in.
enum class CsvStyle {
    Scripts,      // "CSV (virgola, punto decimale)": ',' between fields, '.' decimal point
    ItalianExcel, // "CSV per Excel italiano (punto e virgola, virgola decimale)": ';' between
                  // fields, ',' decimal comma, a UTF-8 byte order mark so that "°" reads right
};

// Appends value's shortest round-trip digits in scientific notation in the file's style: "1e+05",
// "-6.602059991327962e+01"; in ItalianExcel "1E+05", "-6,602059991327962E+01". value finite.
void AppendCsvNumber(std::string& csv, double value, CsvStyle style);

// The visible curves as CSV: one header row ("frequenza (Hz)" first, then the curves' short names
// in legend order with their units, "S21 reale (dB)", "fase reale (°)", "ritardo di gruppo (s)"),
// then one row per frequency, '\n' line ends. Every number in one style: the shortest digits that
// read back to the same double, in scientific notation ("1e+05", "-6.602059991327962e+01"; in
// ItalianExcel "1E+05", "-6,602059991327962E+01"). A value that cannot be computed is an empty
// field: no NaN or infinity is ever written.
std::string CurvesCsv(const CurveSet& curves, const CurveMask& visible, CsvStyle style);

} // namespace lchp
