#include "window/analysis_sheet.h"

#include "window/analysis_window.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qcustomplot.h>

namespace lchp {

namespace {

constexpr int kMargin = 16;     // around the sheet and between its parts, in plot pixels
constexpr int kSideWidth = 330; // the column of texts beside the plot
constexpr int kPngScale = 2;

// The bold first line of each block, then its other lines, from top down; the height used.
int DrawSide(QPainter& painter, const QRect& column, const QString& side) {
    const QFont plain = painter.font();
    QFont bold = plain;
    bold.setBold(true);
    const int lineHeight = QFontMetrics(plain, painter.device()).height();
    int y = column.top();
    bool blockStart = true;
    for (const QString& line : side.split(QLatin1Char('\n'))) {
        if (line.isEmpty()) {
            y += lineHeight / 2;
            blockStart = true;
            continue;
        }
        painter.setFont(blockStart ? bold : plain);
        // Long lines wrap inside the column; each piece is drawn whole, never split in letters.
        const QRect room(column.left(), y, column.width(), column.bottom() - y);
        QRect used;
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line, &used);
        y += used.height();
        blockStart = false;
    }
    painter.setFont(plain);
    return y - column.top();
}

// The sheet of size (device units) on painter: title on top, plot on the left, texts right.
void Paint(QCPPainter& painter, QSize size, QCustomPlot* plot, const SheetTexts& texts) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    QFont font = plot->font();
    painter.setFont(font);
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPointSizeF(font.pointSizeF() * 1.2);
    painter.setFont(titleFont);
    QRect titleUsed;
    painter.drawText(QRect(kMargin, kMargin, size.width() - 2 * kMargin, size.height() / 4),
                     Qt::AlignLeft | Qt::AlignTop, texts.title, &titleUsed);
    painter.setFont(font);
    const int top = titleUsed.bottom() + kMargin;
    const QRect column(size.width() - kMargin - kSideWidth, top, kSideWidth,
                       size.height() - top - kMargin);
    DrawSide(painter, column, texts.side);
    const QSize plotSize(column.left() - 2 * kMargin, size.height() - top - kMargin);
    painter.save();
    painter.translate(kMargin, top);
    plot->toPainter(&painter, plotSize.width(), plotSize.height());
    painter.restore();
}

// The sheet for a plot at its size on screen.
QSize ScreenSheet(const QCustomPlot* plot) {
    return {plot->width() + kSideWidth + 2 * kMargin, plot->height() + 4 * kMargin};
}

} // namespace

QString DrawSheet(ExportKind kind, QCustomPlot* plot, const SheetTexts& texts, QByteArray& bytes) {
    const QString noPicture =
        QStringLiteral("Impossibile disegnare l'immagine. Nessun file è stato salvato.");
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QCPPainter painter;
    if (kind == ExportKind::Png) {
        const QSize size = ScreenSheet(plot);
        QImage image(size * kPngScale, QImage::Format_RGB32);
        image.setDevicePixelRatio(kPngScale);
        if (image.isNull() || !painter.begin(&image)) {
            return noPicture;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        Paint(painter, size, plot, texts);
        painter.end();
        return image.save(&buffer, "PNG") ? QString() : noPicture;
    }
    if (kind == ExportKind::Svg) {
        const QSize size = ScreenSheet(plot);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(plot->logicalDpiX());
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(texts.title.section(QLatin1Char('\n'), 0, 0));
        if (!painter.begin(&svg)) {
            return noPicture;
        }
        painter.setMode(QCPPainter::pmVectorized);
        Paint(painter, size, plot, texts);
        return painter.end() && !bytes.isEmpty() ? QString() : noPicture;
    }
    // At the screen's resolution one device unit is one pixel of the plot, so that lines and
    // texts keep the proportions they have on screen.
    QPdfWriter pdf(&buffer);
    pdf.setResolution(plot->logicalDpiX());
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                  QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    pdf.setTitle(texts.title.section(QLatin1Char('\n'), 0, 0));
    pdf.setCreator(QStringLiteral("lc-highpass"));
    if (!painter.begin(&pdf)) {
        return noPicture;
    }
    painter.setMode(QCPPainter::pmVectorized);
    Paint(painter, QSize(pdf.width(), pdf.height()), plot, texts);
    return painter.end() && !bytes.isEmpty() ? QString() : noPicture;
}

} // namespace lchp
