#pragma once

#include "design_file/design_document.h"
#include "filter/component_list.h"
#include "filter/export_text.h"
#include "filter/ladder_network.h"

namespace lchp {

// The parts to buy for a ladder as CSV: the header
// "sigla,componente,collegamento,valore calcolato,valore standard,serie,u.m.,tolleranza (%),Q,
// legge del Q,frequenza del Q (Hz),resistenza serie (ohm)", then one row per element from the
// source: its designator, kind and placement as ComponentListCsv writes them, the exact value,
// the nearest standard value of its kind's series (empty where there is none), the series, the
// unit, the tolerance of its kind, its Q (empty for none), the Q's law ("Q costante" or
// "resistenza fissa"), the frequency of the Q and its series resistance. Numbers as the shortest
// text that reads back to the same double, with a decimal point and ',' between fields, or a
// decimal comma and ';'. '\n' line ends. A reason instead when the network cannot be evaluated.
ExportText BillOfMaterialsCsv(const LadderNetwork& network, PartSeries series,
                              const Tolerances& tolerances, CsvDecimals style);

} // namespace lchp
