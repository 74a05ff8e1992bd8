#pragma once

#include "filter/export_text.h"
#include "filter/ladder_network.h"

namespace lchp {

// How a CSV file writes its numbers: ',' between fields and a decimal point (for scripts and
// any spreadsheet), or ';' between fields and a decimal comma (for spreadsheets set to Italian).
enum class CsvDecimals { DecimalPoint, DecimalComma };

// The ladder's elements from source to load as CSV, for building or ordering it: the header
// "sigla,componente,collegamento,valore,u.m.", then one row per element such as
// "L1,induttore,parallelo,1.5915494309189535e-06,H" or "C2,condensatore,serie,3.2e-10,F": the
// designator, the kind, the placement (shunt "parallelo", series "serie"), the value in H or F as
// the shortest text that reads back to the same double, and its unit. '\n' line ends, ASCII only.
// The source and load resistances are not components and are not listed. A reason instead when
// the network cannot be evaluated (NetworkProblem's sentence).
ExportText ComponentListCsv(const LadderNetwork& network, CsvDecimals style);

} // namespace lchp
