#include "window/analysis_sheet.h"

#include "window/analysis_window.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <qcustomplot.h>
#include <vector>

namespace lchp {

namespace {

constexpr int kMargin = 16;     // around the sheet and between its parts, in plot pixels
constexpr int kSideWidth = 330; // the column of texts beside the plot
constexpr int kPngScale = 2;

// One line of the sheet's texts, where it stands.
struct SheetLine {
    QString text;
    QPointF baseline; // left end of the line's baseline
    bool bold;
    bool title;
};

// Where everything on a sheet goes.
struct SheetLayout {
    std::vector<SheetLine> lines;
    QRect plot;
};

QFont PlainFont(const QCustomPlot* plot) {
    return plot->font();
}

QFont SheetFont(const QCustomPlot* plot, bool bold, bool title) {
    QFont font = PlainFont(plot);
    font.setBold(bold);
    if (title) {
        font.setPointSizeF(font.pointSizeF() * 1.2);
    }
    return font;
}

// text broken into lines no wider than width, at blanks; a word wider than width stands alone.
QStringList Wrapped(const QString& text, const QFontMetricsF& metrics, double width) {
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '))) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            lines.append(line);
            line = word;
        } else {
            line = longer;
        }
    }
    lines.append(line);
    return lines;
}

// The title on top, the side texts right (each block's first line bold, long lines wrapped), the
// plot in the rest; sizes in device units of device.
SheetLayout Layout(QSize size, const QCustomPlot* plot, const SheetTexts& texts,
                   QPaintDevice* device) {
    SheetLayout layout;
    double y = kMargin;
    const QFontMetricsF title(SheetFont(plot, true, true), device);
    for (const QString& line : texts.title.split(QLatin1Char('\n'))) {
        y += title.ascent();
        layout.lines.push_back({line, QPointF(kMargin, y), true, true});
        y += title.descent() + title.leading();
    }
    const int top = static_cast<int>(y) + kMargin;
    const double left = size.width() - kMargin - kSideWidth;
    const QFontMetricsF plain(SheetFont(plot, false, false), device);
    const QFontMetricsF bold(SheetFont(plot, true, false), device);
    y = top;
    bool blockStart = true;
    for (const QString& paragraph : texts.side.split(QLatin1Char('\n'))) {
        if (paragraph.isEmpty()) {
            y += plain.height() / 2;
            blockStart = true;
            continue;
        }
        const QFontMetricsF& metrics = blockStart ? bold : plain;
        for (const QString& line : Wrapped(paragraph, metrics, kSideWidth)) {
            y += metrics.ascent();
            layout.lines.push_back({line, QPointF(left, y), blockStart, false});
            y += metrics.descent() + metrics.leading();
        }
        blockStart = false;
    }
    layout.plot =
        QRect(kMargin, top, static_cast<int>(left) - 2 * kMargin, size.height() - top - kMargin);
    return layout;
}

void PaintPlot(QCPPainter& painter, QSize size, QCustomPlot* plot, const QRect& where) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.save();
    painter.translate(where.topLeft());
    plot->toPainter(&painter, where.width(), where.height());
    painter.restore();
}

void PaintTexts(QPainter& painter, const QCustomPlot* plot, const SheetLayout& layout) {
    painter.setPen(Qt::black);
    for (const SheetLine& line : layout.lines) {
        painter.setFont(SheetFont(plot, line.bold, line.title));
        painter.drawText(line.baseline, line.text);
    }
}

// The lines as SVG text elements, one per line, so that no line is cut into pieces where its
// script changes (the painter would write "50,00 " and "Ω" apart).
QByteArray SvgTexts(const QCustomPlot* plot, const SheetLayout& layout, double dpi) {
    QByteArray svg;
    for (const SheetLine& line : layout.lines) {
        const QFont font = SheetFont(plot, line.bold, line.title);
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-family=\"%3\" font-size=\"%4\" "
                              "font-weight=\"%5\" fill=\"#000000\" xml:space=\"preserve\">%6"
                              "</text>\n")
                   .arg(line.baseline.x())
                   .arg(line.baseline.y())
                   .arg(font.family().toHtmlEscaped())
                   .arg(font.pointSizeF() * dpi / 72)
                   .arg(line.bold ? 700 : 400)
                   .arg(line.text.toHtmlEscaped())
                   .toUtf8();
    }
    return svg;
}

// The sheet for a plot at its size on screen.
QSize ScreenSheet(const QCustomPlot* plot) {
    return {plot->width() + kSideWidth + 2 * kMargin, plot->height() + 6 * kMargin};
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
        const SheetLayout layout = Layout(size, plot, texts, &image);
        PaintPlot(painter, size, plot, layout.plot);
        PaintTexts(painter, plot, layout);
        painter.end();
        return image.save(&buffer, "PNG") ? QString() : noPicture;
    }
    if (kind == ExportKind::Svg) {
        const QSize size = ScreenSheet(plot);
        const int dpi = plot->logicalDpiX();
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setResolution(dpi);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(texts.title.section(QLatin1Char('\n'), 0, 0));
        if (!painter.begin(&svg)) {
            return noPicture;
        }
        painter.setMode(QCPPainter::pmVectorized);
        const SheetLayout layout = Layout(size, plot, texts, &svg);
        PaintPlot(painter, size, plot, layout.plot);
        if (!painter.end()) {
            return noPicture;
        }
        const qsizetype end = bytes.lastIndexOf("</svg>");
        if (end < 0) {
            return noPicture;
        }
        bytes.insert(end, SvgTexts(plot, layout, dpi));
        return {};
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
    const QSize size(pdf.width(), pdf.height());
    const SheetLayout layout = Layout(size, plot, texts, &pdf);
    PaintPlot(painter, size, plot, layout.plot);
    PaintTexts(painter, plot, layout);
    return painter.end() && !bytes.isEmpty() ? QString() : noPicture;
}

} // namespace lchp
