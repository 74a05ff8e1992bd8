#pragma once

#include <QByteArray>
#include <QString>

class QCustomPlot;

namespace lchp {

enum class ExportKind;

// The texts of an exported picture besides the plot itself.
struct SheetTexts {
    QString title; // over the plot, its lines bold
    QString side;  // beside it, blocks parted by a blank line, each block's first line bold
};

// Draws texts and plot on one sheet into bytes, as PNG (twice the plot's pixels, for print),
// SVG (the plot's size, each line of text one string) or PDF (an A4 landscape page, 10 mm
// margins). An empty text on success, otherwise the message why there is no picture.
QString DrawSheet(ExportKind kind, QCustomPlot* plot, const SheetTexts& texts, QByteArray& bytes);

} // namespace lchp
