#include "window/schematic_view.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace lchp {

namespace {

// Below this the values beside the symbols would be too small to read.
constexpr double kSmallestScale = 0.75;
constexpr double kLargestScale = 1.25;
constexpr double kHalf = kSymbolLength / 2;

// Draws a symbol as if vertical, centred on the origin; the caller rotates horizontal ones.
void DrawVertical(QPainter& painter, SymbolKind kind) {
    switch (kind) {
    case SymbolKind::Resistor:
        painter.drawLine(QPointF(0, -kHalf), QPointF(0, -12));
        painter.drawLine(QPointF(0, 12), QPointF(0, kHalf));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(-4, -12, 8, 24));
        break;
    case SymbolKind::Inductor: {
        // Four half-turns, as the classic picture draws them.
        QPainterPath coil(QPointF(0, -kHalf));
        for (int turn = 0; turn < 4; ++turn) {
            const double top = -kHalf + turn * 10;
            coil.arcTo(QRectF(-5, top, 10, 10), 90, -180);
        }
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(coil);
        break;
    }
    case SymbolKind::Capacitor:
        painter.drawLine(QPointF(0, -kHalf), QPointF(0, -3.5));
        painter.drawLine(QPointF(0, 3.5), QPointF(0, kHalf));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRect(QRectF(-9, -4.5, 18, 2));
        painter.drawRect(QRectF(-9, 2.5, 18, 2));
        break;
    case SymbolKind::Generator:
        painter.drawLine(QPointF(0, -kHalf), QPointF(0, -14));
        painter.drawLine(QPointF(0, 14), QPointF(0, kHalf));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(0, 0), 14, 14);
        {
            QPainterPath wave(QPointF(-7, 0));
            wave.cubicTo(QPointF(-4, -7), QPointF(-2, -7), QPointF(0, 0));
            wave.cubicTo(QPointF(2, 7), QPointF(4, 7), QPointF(7, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(wave);
        }
        break;
    case SymbolKind::Ground:
        painter.drawLine(QPointF(0, 0), QPointF(0, 8));
        painter.drawLine(QPointF(-10, 8), QPointF(10, 8));
        painter.drawLine(QPointF(-6, 12), QPointF(6, 12));
        painter.drawLine(QPointF(-2, 16), QPointF(2, 16));
        break;
    }
}

void DrawTexts(QPainter& painter, const SchematicSymbol& symbol) {
    if (symbol.name.empty()) {
        return;
    }
    const QString name = QString::fromStdString(symbol.name);
    const QString value = QString::fromStdString(symbol.value);
    const QFontMetricsF metrics(painter.font());
    const double line = metrics.height();
    if (symbol.vertical) {
        const double x = symbol.x + 14;
        painter.drawText(QPointF(x, symbol.y - 2), name);
        painter.drawText(QPointF(x, symbol.y - 2 + line), value);
    } else {
        const double top = symbol.y - 14 - 2 * line;
        const QRectF box(symbol.x - 42, top, 84, 2 * line);
        painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, name + QLatin1Char('\n') + value);
    }
}

} // namespace

SchematicView::SchematicView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Schematic"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SchematicView::SetLayout(const SchematicLayout& layout) {
    layout_ = layout;
    setMinimumSize(static_cast<int>(std::ceil(layout_.width * kSmallestScale)),
                   static_cast<int>(std::ceil(layout_.height * kSmallestScale)));
    updateGeometry();
    update();
}

void SchematicView::Clear() {
    layout_ = {};
    setMinimumSize(0, 0);
    updateGeometry();
    update();
}

QSize SchematicView::sizeHint() const {
    return QSize(static_cast<int>(std::ceil(layout_.width)),
                 static_cast<int>(std::ceil(std::max(layout_.height, 120.0))));
}

double SchematicView::Scale() const {
    if (layout_.width <= 0) {
        return 1;
    }
    const double fitted = std::min(width() / layout_.width, height() / layout_.height);
    return std::clamp(fitted, kSmallestScale, kLargestScale);
}

void SchematicView::Draw(QPainter& painter, const SchematicLayout& layout, double scale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QPen pen(Qt::black);
    pen.setWidthF(1.2);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    for (const SchematicWire& wire : layout.wires) {
        painter.drawLine(QPointF(wire.x1, wire.y1), QPointF(wire.x2, wire.y2));
    }
    for (const SchematicSymbol& symbol : layout.symbols) {
        painter.save();
        painter.translate(symbol.x, symbol.y);
        if (!symbol.vertical) {
            painter.rotate(-90); // a coil's turns then bulge upwards, away from the ground
        }
        DrawVertical(painter, symbol.kind);
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const SchematicDot& dot : layout.dots) {
        painter.drawEllipse(QPointF(dot.x, dot.y), 2.5, 2.5);
    }
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setPixelSize(13);
    painter.setFont(font);
    for (const SchematicSymbol& symbol : layout.symbols) {
        DrawTexts(painter, symbol);
    }
    painter.restore();
}

void SchematicView::paintEvent(QPaintEvent*) {
    if (!HasLayout()) {
        return;
    }
    QPainter painter(this);
    const double scale = Scale();
    // Centred in the room it has.
    const double left = std::max(0.0, (width() - layout_.width * scale) / 2);
    painter.translate(std::round(left), 0);
    Draw(painter, layout_, scale);
}

} // namespace lchp
