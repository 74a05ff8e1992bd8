#include "window/report_page.h"

#include "analysis/si_text.h"
#include "designer/schematic.h"
#include "filter/italian_number.h"
#include "window/schematic_view.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPolygonF>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace lchp {

namespace {

constexpr int kPdfDpi = 300;
constexpr double kMarginMm = 15;

// Lengths as fractions of the page's width, so the page looks the same at any resolution.
struct Units {
    double width;
    double operator()(double fraction) const { return width * fraction; }
};

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QFont FontOf(const Units& u, double size, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(u(size)))));
    font.setBold(bold);
    return font;
}

// Writes text at the top left of the rectangle's free part and moves its top down below it.
double TextBlock(QPainter& painter, QRectF& area, const QString& text, const QFont& font,
                 int flags = Qt::AlignLeft | Qt::TextWordWrap) {
    painter.setFont(font);
    const QRectF used = painter.boundingRect(area, flags, text);
    painter.drawText(area, flags, text);
    area.setTop(used.bottom());
    return used.height();
}

// Lines of "label: value" in two columns, the labels in grey; the height used.
double LinesTable(QPainter& painter, QRectF area, const std::vector<ReportLine>& lines,
                  const Units& u) {
    const QFont font = FontOf(u, 0.0125);
    painter.setFont(font);
    const double row = QFontMetricsF(font).lineSpacing();
    const double labelWidth = area.width() * 0.55;
    double y = area.top();
    for (const ReportLine& line : lines) {
        const QRectF label(area.left(), y, labelWidth - u(0.01), row * 2);
        const QRectF value(area.left() + labelWidth, y, area.width() - labelWidth, row * 2);
        painter.setPen(QColor(90, 90, 90));
        const QRectF usedLabel = painter.boundingRect(label, Qt::TextWordWrap, Q(line.label));
        painter.drawText(label, Qt::TextWordWrap, Q(line.label));
        painter.setPen(Qt::black);
        const QRectF usedValue = painter.boundingRect(value, Qt::TextWordWrap, Q(line.value));
        painter.drawText(value, Qt::TextWordWrap, Q(line.value));
        y += std::max(usedLabel.height(), usedValue.height());
    }
    return y - area.top();
}

// The schematic of the ladder as the window "Progetto" draws it, as wide as the page allows but
// no taller than 16 % of the page's width; the height used.
double Schematic(QPainter& painter, QRectF area, const LadderNetwork& network, const Units& u) {
    const SchematicLayout layout = LayoutSchematic(network);
    if (layout.width <= 0 || layout.height <= 0) {
        return 0;
    }
    const double scale = std::min(area.width() / layout.width, u(0.16) / layout.height);
    painter.save();
    painter.translate(area.topLeft());
    SchematicView::Draw(painter, layout, scale);
    painter.restore();
    return layout.height * scale;
}

double ComponentTable(QPainter& painter, QRectF area, const std::vector<ReportComponent>& rows,
                      const Units& u) {
    const QFont font = FontOf(u, 0.0115);
    const QFont header = FontOf(u, 0.0115, true);
    const double row = QFontMetricsF(font).lineSpacing() * 1.15;
    const double widths[] = {0.07, 0.25, 0.15, 0.2, 0.1, 0.23};
    const QString titles[] = {QStringLiteral("Sigla"),     QStringLiteral("Componente"),
                              QStringLiteral("Calcolato"), QStringLiteral("Standard"),
                              QStringLiteral("Scarto"),    QStringLiteral("Perdite")};
    double y = area.top();
    const auto cells = [&](const std::array<QString, 6>& texts, const QFont& f) {
        painter.setFont(f);
        double x = area.left();
        for (std::size_t c = 0; c < texts.size(); ++c) {
            const double w = area.width() * widths[c];
            painter.drawText(QRectF(x, y, w - u(0.005), row), Qt::AlignVCenter | Qt::AlignLeft,
                             texts[c]);
            x += w;
        }
        y += row;
    };
    cells({titles[0], titles[1], titles[2], titles[3], titles[4], titles[5]}, header);
    painter.setPen(QPen(QColor(150, 150, 150), u(0.0008)));
    painter.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
    painter.setPen(Qt::black);
    for (const ReportComponent& c : rows) {
        cells({Q(c.designator), Q(c.kind), Q(c.exact), Q(c.standard), Q(c.deviation), Q(c.loss)},
              font);
    }
    return y - area.top();
}

// The plot: S21 (blue), S11 (green), S21 with standard values (dashed), the envelope of a run as
// a light band, the mask's forbidden regions shaded red.
double Plot(QPainter& painter, QRectF area, const ReportPlot& plot, const Units& u) {
    if (plot.frequencies.size() < 2) {
        return 0;
    }
    const QFont font = FontOf(u, 0.0105);
    painter.setFont(font);
    const QFontMetricsF metrics(font);
    const QRectF frame(area.left() + metrics.horizontalAdvance(QStringLiteral("−100 dB ")),
                       area.top() + u(0.005), 0, area.height() - metrics.lineSpacing() * 2.5);
    QRectF box = frame;
    box.setRight(area.right() - u(0.01));
    const double f0 = std::log10(plot.frequencies.front());
    const double f1 = std::log10(plot.frequencies.back());
    // From just above the pass band down to 20 dB under the deepest limit (at least 40 dB down),
    // so that the mask and the pass band both keep some height.
    double deepest = -20;
    for (const LevelLimit& limit : plot.mask.limits) {
        deepest = std::min(deepest, limit.levelDb);
    }
    const double top = 5;
    const double bottom = std::max(-100.0, std::floor((deepest - 20) / 10) * 10);
    const auto X = [&](double f) {
        return box.left() + (std::log10(f) - f0) / (f1 - f0) * box.width();
    };
    const auto Y = [&](double db) {
        const double clamped = std::clamp(db, bottom, top);
        return box.top() + (top - clamped) / (top - bottom) * box.height();
    };
    painter.save();
    painter.setClipRect(box);
    // Forbidden regions.
    for (const LevelLimit& limit : plot.mask.limits) {
        const double left = X(std::max(limit.lowHz, plot.frequencies.front()));
        const double right = X(std::min(limit.highHz, plot.frequencies.back()));
        if (right <= left) {
            continue;
        }
        const double level = Y(limit.levelDb);
        const QRectF forbidden = limit.floor
                                     ? QRectF(QPointF(left, level), QPointF(right, box.bottom()))
                                     : QRectF(QPointF(left, box.top()), QPointF(right, level));
        painter.fillRect(forbidden, QColor(230, 60, 60, 45));
        painter.setPen(QPen(QColor(200, 40, 40), u(0.001)));
        painter.drawLine(QPointF(left, level), QPointF(right, level));
    }
    // Grid.
    painter.setPen(QPen(QColor(215, 215, 215), u(0.0006)));
    for (double db = bottom; db <= top; db += 10) {
        painter.drawLine(QPointF(box.left(), Y(db)), QPointF(box.right(), Y(db)));
    }
    for (int decade = static_cast<int>(std::floor(f0)); decade <= static_cast<int>(std::ceil(f1));
         ++decade) {
        for (const int m : {1, 2, 5}) {
            const double f = m * std::pow(10.0, decade);
            if (std::log10(f) >= f0 && std::log10(f) <= f1) {
                painter.drawLine(QPointF(X(f), box.top()), QPointF(X(f), box.bottom()));
            }
        }
    }
    // The envelope as a band.
    if (plot.envelopeMinS21Db.size() == plot.frequencies.size()) {
        QPolygonF band;
        for (std::size_t i = 0; i < plot.frequencies.size(); ++i) {
            band << QPointF(X(plot.frequencies[i]), Y(plot.envelopeMaxS21Db[i]));
        }
        for (std::size_t i = plot.frequencies.size(); i-- > 0;) {
            band << QPointF(X(plot.frequencies[i]), Y(plot.envelopeMinS21Db[i]));
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(60, 120, 220, 70));
        painter.drawPolygon(band);
        painter.setBrush(Qt::NoBrush);
    }
    const auto curve = [&](const std::vector<double>& values, const QPen& pen) {
        if (values.size() != plot.frequencies.size()) {
            return;
        }
        QPainterPath path;
        bool started = false;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!std::isfinite(values[i])) {
                started = false;
                continue;
            }
            const QPointF p(X(plot.frequencies[i]), Y(values[i]));
            started ? path.lineTo(p) : path.moveTo(p);
            started = true;
        }
        painter.setPen(pen);
        painter.drawPath(path);
    };
    QPen dashed(QColor(120, 80, 20), u(0.0013), Qt::DashLine);
    curve(plot.standardS21Db, dashed);
    curve(plot.s11Db, QPen(QColor(20, 140, 60), u(0.0016)));
    curve(plot.s21Db, QPen(QColor(20, 60, 180), u(0.0018)));
    painter.restore();
    painter.setPen(QPen(Qt::black, u(0.001)));
    painter.drawRect(box);
    // Axis texts.
    painter.setFont(font);
    for (double db = 0; db >= bottom; db -= 10) {
        painter.drawText(QRectF(area.left(), Y(db) - metrics.height() / 2,
                                box.left() - area.left() - u(0.005), metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter,
                         Q(FixedText(db, 0, kMinusSign) + " dB"));
    }
    for (int decade = static_cast<int>(std::ceil(f0)); decade <= static_cast<int>(std::floor(f1));
         ++decade) {
        const double f = std::pow(10.0, decade);
        const QString text = Q(SiText(f, "Hz"));
        const double w = metrics.horizontalAdvance(text);
        painter.drawText(QPointF(X(f) - w / 2, box.bottom() + metrics.lineSpacing()), text);
    }
    // Legend.
    const double legendY = box.bottom() + metrics.lineSpacing() * 2.2;
    double lx = box.left();
    const auto entry = [&](const QColor& colour, Qt::PenStyle style, const QString& text) {
        painter.setPen(QPen(colour, u(0.002), style));
        painter.drawLine(QPointF(lx, legendY - metrics.height() / 3),
                         QPointF(lx + u(0.03), legendY - metrics.height() / 3));
        painter.setPen(Qt::black);
        painter.drawText(QPointF(lx + u(0.035), legendY), text);
        lx += u(0.045) + metrics.horizontalAdvance(text);
    };
    entry(QColor(20, 60, 180), Qt::SolidLine, QStringLiteral("S21"));
    entry(QColor(20, 140, 60), Qt::SolidLine, QStringLiteral("S11"));
    entry(QColor(120, 80, 20), Qt::DashLine, QStringLiteral("S21 valori standard"));
    if (!plot.envelopeMinS21Db.empty()) {
        entry(QColor(60, 120, 220, 140), Qt::SolidLine, QStringLiteral("inviluppo delle prove"));
    }
    entry(QColor(200, 40, 40), Qt::SolidLine, QStringLiteral("requisiti"));
    return area.height();
}

double Heading(QPainter& painter, QRectF& area, const QString& text, const Units& u) {
    area.setTop(area.top() + u(0.012));
    return TextBlock(painter, area, text, FontOf(u, 0.0135, true));
}

} // namespace

void PaintReport(QPainter& painter, const QRectF& page, const ReportContent& report) {
    const Units u{page.width()};
    painter.setRenderHint(QPainter::Antialiasing);
    QRectF area = page;
    TextBlock(painter, area, Q(report.title), FontOf(u, 0.024, true));
    area.setTop(area.top() + u(0.01));

    const double columnGap = u(0.04);
    const double half = (area.width() - columnGap) / 2;
    QRectF left(area.left(), area.top(), half, area.height());
    QRectF right(area.left() + half + columnGap, area.top(), half, area.height());
    Heading(painter, left, QStringLiteral("Requisiti"), u);
    const double leftHeight = LinesTable(painter, left, report.requirements, u);
    Heading(painter, right, QStringLiteral("Grandezze (con le perdite dei componenti)"), u);
    const double rightHeight = LinesTable(painter, right, report.figures, u);
    area.setTop(std::max(left.top() + leftHeight, right.top() + rightHeight));

    Heading(painter, area, QStringLiteral("Schema"), u);
    area.setTop(area.top() + Schematic(painter, area, report.network, u));

    Heading(painter, area, QStringLiteral("Componenti"), u);
    area.setTop(area.top() + ComponentTable(painter, area, report.components, u));

    Heading(painter, area, QStringLiteral("S21 e S11 con i requisiti"), u);
    const double footerHeight = u(0.03);
    const bool hasYield = !report.yield.empty();
    const double yieldHeight =
        hasYield ? u(0.05) + u(0.017) * double(report.ranking.size() + 2) / 2 : 0;
    QRectF plotArea = area;
    plotArea.setHeight(std::max(u(0.3), area.height() - yieldHeight - footerHeight - u(0.02)));
    Plot(painter, plotArea, report.plot, u);
    area.setTop(plotArea.bottom() + u(0.01));

    if (hasYield) {
        QRectF yieldLeft(area.left(), area.top(), half, area.height());
        QRectF yieldRight(area.left() + half + columnGap, area.top(), half, area.height());
        Heading(painter, yieldLeft, QStringLiteral("Resa con le tolleranze"), u);
        LinesTable(painter, yieldLeft, report.yield, u);
        Heading(painter, yieldRight, QStringLiteral("Componenti per influenza"), u);
        QString ranking;
        for (std::size_t i = 0; i < report.ranking.size(); ++i) {
            ranking += QString::number(i + 1) + ". " + Q(report.ranking[i]) + "\n";
        }
        TextBlock(painter, yieldRight, ranking, FontOf(u, 0.0105));
    }
    painter.setPen(QColor(90, 90, 90));
    painter.setFont(FontOf(u, 0.0105));
    painter.drawText(QRectF(page.left(), page.bottom() - footerHeight, page.width(), footerHeight),
                     Qt::AlignLeft | Qt::AlignBottom, Q(report.footer));
}

QByteArray ReportPdf(const ReportContent& report, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) {
        return {};
    }
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("LC high-pass"));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                         QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer)) {
            return {};
        }
        PaintReport(painter, QRectF(QPointF(0, 0), QSizeF(writer.width(), writer.height())),
                    report);
        painter.end();
    }
    return bytes;
}

} // namespace lchp
