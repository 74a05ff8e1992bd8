#pragma once

#include "report/report_content.h"

#include <QByteArray>
#include <QRectF>

class QPainter;

namespace lchp {

// Draws the one-page report of a design onto painter within page (device units of the painter):
// the title, the requirements beside the figures, the schematic, the component list with exact
// and standard values and losses, the S21 and S11 plot with the mask as shaded forbidden regions
// (and a run's envelope as a band), the yield and the ranking when there are some, and the footer
// with the date and the program version. Sizes follow the page's width, so any resolution gives
// the same page.
void PaintReport(QPainter& painter, const QRectF& page, const ReportContent& report);

// The report as the bytes of a one-page A4 PDF, portrait, 15 mm margins; empty when the PDF
// could not be made.
QByteArray ReportPdf(const ReportContent& report, const QString& title);

} // namespace lchp
