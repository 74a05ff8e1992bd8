/*
 * Shows a ladder filter design's curves, forbidden mask zones, Monte Carlo-style envelope bands,
 * cursor readout and two frequency markers on one plot, with verdicts and standard part values
 * beside it. The widgets are built lazily: Build runs once, on first show or first public call.
 * SetDesign stores the design, works out verdicts and texts, and places the mask and envelope.
 * Curves are never kept at fixed frequencies: Recompute samples the design at one point per device
 * pixel across the current x range on every range change or resize, so zooming re-evaluates rather
 * than stretches. Markers, tracer and legend clicks read curves_ and graph visibility, then ask
 * PlotRefresh for a replot.
 */
#include "window/ladder_analysis_view.h"

#include "analysis/frequency_axis.h"
#include "analysis/ladder_markers.h"
#include "designer/element_table.h"
#include "window/marker_gestures.h"
#include "window/measurement_comparison.h"
#include "window/plot_refresh.h"
#include "window/si_axis_ticker.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <qcustomplot.h>

namespace lchp {

namespace {

// Used both as the plot title and as the verdict text while no design is set.
const QString kHint =
    QStringLiteral("Nessun progetto: premere «Analizza» nella finestra Progetto (Ctrl+Maiusc+P).");
const QString kNoTracer = QStringLiteral("Cursore: —");
const QColor kMaskFill(220, 40, 40, 24);
const QColor kMaskEdge(200, 30, 30);
// Indexed by marker slot, 0 for M1 and 1 for M2, the same slot as markers_, markerLines_ and
// markerLabels_.
const std::array<QColor, 2> kMarkerColours{QColor(20, 20, 20), QColor(0, 128, 128)};
const std::array<const char*, 2> kMarkerNames{"M1", "M2"};

// Pairs a curve with its pen; used only while BuildPlot creates the graphs.
struct CurveStyle {
    DesignCurve curve;
    QColor colour;
    double width;
};

// Copies into the container that QCustomPlot's setData takes.
QVector<double> ToQVector(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The finite values' low and high ends; nullopt when none is finite.
std::optional<std::pair<double, double>> FiniteSpan(const std::vector<double>& values) {
    // Starting from +inf and -inf leaves low > high only when no finite value was seen, e.g. all
    // NaN; {NaN, 3, -inf, 7} gives (3, 7).
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const double value : values) {
        if (std::isfinite(value)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low > high) {
        return std::nullopt;
    }
    return std::make_pair(low, high);
}

} // namespace

// Only the empty layout is made here; Build fills it later and reaches it through layout().
LadderAnalysisView::LadderAnalysisView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("LadderAnalysis"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void LadderAnalysisView::Build() {
    // Every public entry calls Build, so this guard makes the construction run once.
    if (plot_ != nullptr) {
        return;
    }
    plot_ = new QCustomPlot(this);
    // PlotRefresh needs the plot, so it is made right after it.
    refresh_ = new PlotRefresh(plot_);
    plot_->setObjectName(QStringLiteral("LadderPlot"));
    BuildPlot();
    BuildEnvelope();
    // Made after the plot and before BuildMarkers and BuildToolbar, which connect to its signal
    // and slot.
    comparison_ = new MeasurementComparison(plot_, this);
    BuildMarkers();
    tracer_ = new QLabel(kNoTracer, this);
    tracer_->setObjectName(QStringLiteral("LadderTracer"));
    tracer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    tracer_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* middle = new QHBoxLayout;
    middle->addWidget(plot_, 1);
    middle->addWidget(BuildSidePanel());
    // The constructor installed a QVBoxLayout, so this cast holds.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->addWidget(BuildToolbar());
    layout->addLayout(middle, 1);
    layout->addWidget(tracer_);
    layout->addWidget(markerText_);
    // The combo already shows index 0, "Logaritmica", so no index signal fires; this call sets the
    // log scale and ticker and draws the first view.
    SetLogarithmic(true);
    ShowVerdicts();
}

void LadderAnalysisView::setVisible(bool visible) {
    // Built before it shows, so that its parts show and are laid out with it.
    if (visible) {
        Build();
    }
    QWidget::setVisible(visible);
}

void LadderAnalysisView::BuildPlot() {
    // Italian tick labels use a decimal comma; without the group separator 1000 shows as "1000",
    // not "1.000".
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    plot_->setLocale(locale);
    plot_->setMinimumSize(300, 200);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    plot_->axisRect()->setRangeDragAxes(plot_->xAxis, plot_->yAxis);
    plot_->axisRect()->setRangeZoomAxes(plot_->xAxis, plot_->yAxis);
    plot_->setMouseTracking(true);

    plot_->xAxis->setLabel(QStringLiteral("Frequenza"));
    plot_->xAxis->grid()->setSubGridVisible(true);
    plot_->yAxis->setLabel(QStringLiteral("Livello (dB)"));
    plot_->yAxis->setRange(-80, 5);
    // Phase uses the built-in right axis; group delay gets a second right axis of its own.
    phaseAxis_ = plot_->yAxis2;
    phaseAxis_->setVisible(true);
    phaseAxis_->setLabel(QStringLiteral("Fase (°)"));
    // Ticks every 45°; ssMultiples lets the step become an integer multiple of 45 when the range
    // is wide.
    auto phaseTicker = QSharedPointer<QCPAxisTickerFixed>::create();
    phaseTicker->setTickStep(45);
    phaseTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    phaseAxis_->setTicker(phaseTicker);
    delayAxis_ = plot_->axisRect()->addAxis(QCPAxis::atRight);
    delayAxis_->setLabel(QStringLiteral("Ritardo di gruppo"));
    delayAxis_->setTicker(QSharedPointer<SiAxisTicker>::create(QStringLiteral("s")));

    // Row 0 takes the title and pushes the axis rect to row 1; the legend goes into row 2 below
    // it.
    plot_->plotLayout()->insertRow(0);
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    title_ = new QCPTextElement(plot_, kHint, titleFont);
    plot_->plotLayout()->addElement(0, 0, title_);
    auto* legendRow = new QCPLayoutGrid;
    plot_->plotLayout()->addElement(2, 0, legendRow);
    legendRow->setMargins(QMargins(6, 0, 6, 6));
    legendRow->addElement(0, 0, plot_->legend);
    plot_->legend->setVisible(true);
    plot_->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot_->legend->setWrap(3);
    // A tiny stretch keeps the legend row at its minimum height, leaving the rest to the axis
    // rect.
    plot_->plotLayout()->setRowStretchFactor(2, 0.001);

    // Solid pens only, told apart by colour and width: Qt draws a solid polyline in one pass,
    // while a dashed one is stroked segment by segment, several times slower on a wide plot.
    plot_->setPlottingHints(plot_->plottingHints() | QCP::phFastPolylines);
    for (const CurveStyle& style : {
             CurveStyle{DesignCurve::S21, QColor(0, 70, 200), 2.0},
             CurveStyle{DesignCurve::S11, QColor(230, 120, 0), 1.5},
             CurveStyle{DesignCurve::Phase, QColor(200, 30, 30, 170), 1.0},
             CurveStyle{DesignCurve::GroupDelay, QColor(0, 140, 60, 170), 1.0},
             CurveStyle{DesignCurve::StandardS21, QColor(150, 60, 190), 1.5},
         }) {
        // Phase and group delay each get their own axis; the level curves share the dB axis.
        QCPAxis* valueAxis = style.curve == DesignCurve::Phase        ? phaseAxis_
                             : style.curve == DesignCurve::GroupDelay ? delayAxis_
                                                                      : plot_->yAxis;
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, valueAxis);
        graph->setPen(QPen(style.colour, style.width));
        // E24 names at first; SetDesign renames the standard-values curve for the design's own
        // series.
        graph->setName(Qs(LadderCurveName(style.curve, ESeries::E24)));
        // graphs_ is indexed by the curve's enum value, the same index Recompute uses into
        // curves_.values.
        graphs_[static_cast<std::size_t>(style.curve)] = graph;
    }
    // A vertical line: its two points share a frequency and differ only in y.
    tracerLine_ = new QCPItemStraightLine(plot_);
    tracerLine_->setPen(QPen(QColor(110, 110, 110), 1, Qt::DotLine));
    tracerLine_->setVisible(false);

    // The wheel and the drag replot once they have moved the view; the program's own changes of
    // the view redraw.
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { Recompute(); });
    connect(plot_, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
                // Clicks on legend items that are not curves are ignored.
                auto* entry = qobject_cast<QCPPlottableLegendItem*>(item);
                if (entry == nullptr) {
                    return;
                }
                QCPAbstractPlottable* graph = entry->plottable();
                graph->setVisible(!graph->visible());
                // Hidden curves grey their legend entry.
                entry->setTextColor(graph->visible() ? QColor(Qt::black) : QColor(160, 160, 160));
                // Each side axis is shown only while its curve is.
                phaseAxis_->setVisible(Graph(DesignCurve::Phase)->visible());
                delayAxis_->setVisible(Graph(DesignCurve::GroupDelay)->visible());
                // Marker texts list only visible curves, so they are rebuilt after a toggle.
                UpdateMarkers();
                refresh_->Request();
            });
    // The cursor readout follows the mouse without a button pressed, which needs the mouse
    // tracking set above.
    connect(plot_, &QCustomPlot::mouseMove, this, &LadderAnalysisView::ShowTracer);
}

QWidget* LadderAnalysisView::BuildToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    scale_ = new QComboBox(bar);
    scale_->setObjectName(QStringLiteral("LadderFrequencyScale"));
    scale_->addItems({QStringLiteral("Logaritmica"), QStringLiteral("Lineare")});
    // Index 0 is "Logaritmica", index 1 "Lineare".
    connect(scale_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetLogarithmic(index == 0); });
    auto* reset = new QPushButton(QStringLiteral("Vista &iniziale"), bar);
    reset->setObjectName(QStringLiteral("LadderResetView"));
    connect(reset, &QPushButton::clicked, this, &LadderAnalysisView::ResetView);
    auto* scaleLabel = new QLabel(QStringLiteral("&Asse delle frequenze:"), bar);
    scaleLabel->setBuddy(scale_);
    row->addWidget(scaleLabel);
    row->addWidget(scale_);
    row->addSpacing(16);
    row->addWidget(reset);
    auto* compare = new QPushButton(QStringLiteral("Confronta con &misura…"), bar);
    compare->setObjectName(QStringLiteral("CompareMeasurement"));
    compare->setToolTip(QStringLiteral("Sovrappone S21 e S11 misurati sul filtro montato (file "
                                       "Touchstone .s2p) e dice quale parte è fuori valore."));
    connect(compare, &QPushButton::clicked, comparison_, &MeasurementComparison::ChooseFile);
    row->addSpacing(16);
    row->addWidget(compare);
    row->addStretch(1);
    return bar;
}

QWidget* LadderAnalysisView::BuildSidePanel() {
    // Made without a parent; setWidget on the scroll area below gives it one.
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* verdicts = new QGroupBox(QStringLiteral("Requisiti"), panel);
    auto* verdictColumn = new QVBoxLayout(verdicts);
    verdictText_ = new QLabel(verdicts);
    verdictText_->setObjectName(QStringLiteral("Verdict"));
    standardVerdictText_ = new QLabel(verdicts);
    standardVerdictText_->setObjectName(QStringLiteral("StandardVerdict"));
    for (QLabel* label : {verdictText_, standardVerdictText_}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        verdictColumn->addWidget(label);
    }
    auto* legend = new QLabel(
        QStringLiteral("Le zone rosse sono vietate: S21 deve restarne fuori."), verdicts);
    legend->setWordWrap(true);
    verdictColumn->addWidget(legend);

    auto* standard = new QGroupBox(QStringLiteral("Valori standard"), panel);
    standardValues_ = new QLabel(standard);
    standardValues_->setObjectName(QStringLiteral("LadderStandardValues"));
    standardValues_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(standard))->addWidget(standardValues_);

    auto* help = new QLabel(QStringLiteral("Rotella: ingrandisce e riduce.\nTrascinamento: sposta "
                                           "la vista.\nClic sinistro: marcatore M1; clic destro: "
                                           "M2.\nFrecce sul grafico (Alt+G): sposta M1; con "
                                           "Maiusc M2; con Ctrl di più.\nClic su una voce della "
                                           "legenda: mostra o nasconde la curva."),
                            panel);
    help->setWordWrap(true);
    column->addWidget(verdicts);
    column->addWidget(standard);
    column->addWidget(help);
    column->addStretch(1);
    // On a small screen the panel scrolls rather than pushing the window off it.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Fixed width keeps the plot's share of the window steady whatever the texts' lengths.
    scroll->setFixedWidth(270);
    return scroll;
}

// Valid only after BuildPlot has filled graphs_.
QCPGraph* LadderAnalysisView::Graph(DesignCurve curve) const {
    return graphs_[static_cast<std::size_t>(curve)];
}

// Build first, since SetDesign may come before the view is ever shown.
void LadderAnalysisView::SetDesign(const LadderAnalysisDesign& design) {
    Build();
    design_ = design;
    title_->setText(Qs(design.title));
    Graph(DesignCurve::StandardS21)
        ->setName(
            QStringLiteral("S21, valori standard %1 (dB)").arg(Qs(StandardSeriesText(design))));
    comparison_->SetDesign(design.network, design.referenceHz, design.standardSeries);
    // Old markers belong to the previous design; UpdateMarkers now sees the new design_ and, with
    // no markers, shows the placing hint.
    ClearMarkers();
    verdict_ = CheckMask(design.network, design.mask);
    // Stays empty when the design has no standard-value network; ShowVerdicts then reports that a
    // value has no standard value.
    standardVerdict_.reset();
    if (design.standard) {
        standardVerdict_ = CheckMask(*design.standard, design.mask);
    }
    QString values;
    // One line per element, "designator: standard value", followed by the deviation in parentheses
    // when it is not empty.
    for (const ElementRow& row : ElementRows(design.network, StandardPartSeries(design))) {
        values += Qs(row.designator + ": " + row.standard +
                     (row.deviation.empty() ? "" : " (" + row.deviation + ")")) +
                  QLatin1Char('\n');
    }
    standardValues_->setText(values.trimmed());
    // Mask and envelope are placed before ResetView so its immediate redraw already shows them.
    PlaceMask();
    PlaceEnvelope();
    ShowVerdicts();
    ResetView();
}

// Old rectangles are removed first, so repeated SetDesign calls never pile up mask zones.
void LadderAnalysisView::PlaceMask() {
    for (QCPItemRect* region : maskRegions_) {
        plot_->removeItem(region);
    }
    maskRegions_.clear();
    if (!design_) {
        return;
    }
    // One rectangle per limit; an empty mask leaves the plot without zones.
    for (const LevelLimit& limit : design_->mask.limits) {
        auto* region = new QCPItemRect(plot_);
        region->setPen(QPen(kMaskEdge, 1.5));
        region->setBrush(kMaskFill);
        region->setSelectable(false);
        // The forbidden side of the limit reaches to the plot's edge, whatever the view.
        if (limit.floor) {
            // A floor limit covers every level at or below levelDb from lowHz to the right edge;
            // the 1.01 ratio puts the corner just past the axis rect, so the edge pen on those
            // sides is not drawn inside it.
            region->topLeft->setCoords(limit.lowHz, limit.levelDb);
            region->bottomRight->setTypeX(QCPItemPosition::ptAxisRectRatio);
            region->bottomRight->setTypeY(QCPItemPosition::ptAxisRectRatio);
            region->bottomRight->setCoords(1.01, 1.01);
        } else {
            // The other limits cover every level at or above levelDb from the left edge up to
            // highHz, with the corner just past the top-left of the axis rect.
            region->topLeft->setTypeX(QCPItemPosition::ptAxisRectRatio);
            region->topLeft->setTypeY(QCPItemPosition::ptAxisRectRatio);
            region->topLeft->setCoords(-0.01, -0.01);
            region->bottomRight->setCoords(limit.highHz, limit.levelDb);
        }
        maskRegions_.push_back(region);
    }
}

// Index 0 is the S21 band and 1 the S11 band; each is a hidden pair of graphs, and the high one
// fills down to the low one.
void LadderAnalysisView::BuildEnvelope() {
    const std::array<QColor, 2> colours{QColor(0, 70, 200, 60), QColor(230, 120, 0, 60)};
    for (std::size_t i = 0; i < 2; ++i) {
        QCPGraph* low = plot_->addGraph(plot_->xAxis, plot_->yAxis);
        QCPGraph* high = plot_->addGraph(plot_->xAxis, plot_->yAxis);
        for (QCPGraph* graph : {low, high}) {
            // Under the curves and over the grid, so that the nominal curve stays crisp.
            graph->setLayer(QStringLiteral("grid"));
            graph->setPen(Qt::NoPen);
            graph->setVisible(false);
        }
        high->setBrush(colours[i]);
        high->setChannelFillGraph(low);
        // Neither graph starts in the legend; PlaceEnvelope adds the high one when the design has
        // an envelope.
        low->removeFromLegend();
        high->removeFromLegend();
        envelopeLow_[i] = low;
        envelopeHigh_[i] = high;
    }
    // Hidden or shown with its band, from the legend as the curves are.
    connect(plot_, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem*, QMouseEvent*) {
                for (std::size_t i = 0; i < 2; ++i) {
                    envelopeLow_[i]->setVisible(envelopeHigh_[i]->visible());
                }
            });
}

void LadderAnalysisView::PlaceEnvelope() {
    // Null when there is no design or the design has no envelope; both bands are then emptied and
    // hidden.
    const LadderEnvelope* envelope = design_ && design_->envelope ? &*design_->envelope : nullptr;
    const std::array<const char*, 2> names{"Inviluppo S21", "Inviluppo S11"};
    for (std::size_t i = 0; i < 2; ++i) {
        QCPGraph* low = envelopeLow_[i];
        QCPGraph* high = envelopeHigh_[i];
        // The high graph leaves the legend and comes back only when there is an envelope, under
        // its new name.
        high->removeFromLegend();
        if (envelope == nullptr) {
            low->data()->clear();
            high->data()->clear();
            low->setVisible(false);
            high->setVisible(false);
            continue;
        }
        const QVector<double> f = ToQVector(envelope->f);
        // The final true tells QCustomPlot the data is already sorted by frequency.
        low->setData(f, ToQVector(i == 0 ? envelope->minS21Db : envelope->minS11Db), true);
        high->setData(f, ToQVector(i == 0 ? envelope->maxS21Db : envelope->maxS11Db), true);
        // With 1000 trials the name reads "Inviluppo S21 (1.000 prove)", the Italian locale adding
        // its group separator.
        high->setName(
            QStringLiteral("%1 (%2 prove)")
                .arg(QLatin1String(names[i]))
                .arg(
                    QLocale(QLocale::Italian).toString(static_cast<qulonglong>(envelope->trials))));
        high->addToLegend();
        low->setVisible(true);
        high->setVisible(true);
    }
}

// Green and bold when the requirement is met, red when not.
void LadderAnalysisView::ShowVerdicts() {
    const auto show = [](QLabel* label, const std::string& text, bool met) {
        label->setText(Qs(text));
        label->setStyleSheet(met ? QStringLiteral("color: #006400; font-weight: bold;")
                                 : QStringLiteral("color: #b00000; font-weight: bold;"));
    };
    if (!design_) {
        verdictText_->setText(kHint);
        verdictText_->setStyleSheet({});
        standardVerdictText_->clear();
        return;
    }
    // Passed on so the verdict text can tell a design without limits apart from one that meets
    // them.
    const bool hasMask = !design_->mask.limits.empty();
    show(verdictText_, MaskVerdictText("Circuito calcolato", verdict_, hasMask), verdict_.met);
    const std::string who = "Valori standard " + StandardSeriesText(*design_);
    if (standardVerdict_) {
        show(standardVerdictText_, MaskVerdictText(who, *standardVerdict_, hasMask),
             standardVerdict_->met);
    } else {
        // Without a standard-value verdict the line is always red.
        show(standardVerdictText_, who + ": un valore non ha un valore standard", false);
    }
}

// With no usable reference frequency the view is 1 Hz to 1 MHz and -80 to 5 dB.
void LadderAnalysisView::ResetView() {
    Build();
    double low = 1;
    double high = 1e6;
    double floorDb = -80;
    if (design_ && std::isfinite(design_->referenceHz) && design_->referenceHz > 0) {
        // One decade each side of the reference; each non-floor limit can pull the low end down to
        // half its highHz and the dB floor to 30 dB under its level. Reference 1 kHz with a limit
        // up to 50 Hz at -55 dB gives 25 Hz to 10 kHz and -85 dB.
        low = design_->referenceHz / 10;
        high = design_->referenceHz * 10;
        for (const LevelLimit& limit : design_->mask.limits) {
            if (!limit.floor) {
                low = std::min(low, limit.highHz / 2);
                floorDb = std::min(floorDb, limit.levelDb - 30);
            }
        }
    }
    {
        // Blocked so the x change does not start Recompute; Redraw below recomputes once after
        // both axes are set.
        const QSignalBlocker blocker(plot_->xAxis);
        plot_->xAxis->setRange(low, high);
    }
    // Rounded down to a multiple of 10: -85 gives -90, -80 stays -80.
    plot_->yAxis->setRange(10 * std::floor(floorDb / 10), 5);
    Redraw();
}

// Recompute first so the immediate replot draws the new samples.
void LadderAnalysisView::Redraw() {
    Build();
    Recompute();
    refresh_->Request(QCustomPlot::rpImmediateRefresh);
}

void LadderAnalysisView::SetLogarithmic(bool logarithmic) {
    QCPAxis* axis = plot_->xAxis;
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (logarithmic) {
        axis->setTicker(QSharedPointer<SiLogAxisTicker>::create(QStringLiteral("Hz")));
        // A log axis cannot show frequencies at or below zero, so such markers are dropped.
        DropMarkersBelowZero();
    } else {
        axis->setTicker(QSharedPointer<SiAxisTicker>::create(QStringLiteral("Hz")));
    }
    // A linear range that reaches zero or below cannot be kept on a log axis, so the view is reset
    // instead.
    if (logarithmic && axis->range().lower <= 0) {
        ResetView();
    } else {
        Redraw();
    }
}

void LadderAnalysisView::Recompute() {
    if (!design_) {
        // Empty curves also make ShowTracer hide the cursor and leave the side axes as they were.
        curves_ = {};
        for (QCPGraph* graph : graphs_) {
            graph->data()->clear();
        }
    } else {
        const QCPRange view = plot_->xAxis->range();
        // One point per device pixel column plus one: an 800-pixel plot at ratio 1.5 gets 1201
        // points; the width counts as at least 2.
        const int points =
            static_cast<int>(std::ceil(std::max(plot_->width(), 2) * devicePixelRatioF())) + 1;
        curves_ = ComputeLadderCurves(*design_,
                                      FrequencyGrid(view.lower, view.upper, points, logarithmic()));
        const QVector<double> f = ToQVector(curves_.f);
        for (std::size_t c = 0; c < kLadderCurveCount; ++c) {
            graphs_[c]->setData(f, ToQVector(curves_.values[c]), true);
        }
    }
    FitSideAxes();
}

// Phase snaps outward to multiples of 45° and spans at least one step: -170..10 gives -180..45,
// and a flat 0 gives 0..45. Group delay runs from 0 to 5 % above its highest value, or 0..1 when
// that is not positive; an axis with no finite value keeps its range.
void LadderAnalysisView::FitSideAxes() {
    if (const auto phase = FiniteSpan(curves_.Of(DesignCurve::Phase))) {
        phaseAxis_->setRange(
            45 * std::floor(phase->first / 45),
            45 * std::max(std::ceil(phase->second / 45), std::floor(phase->first / 45) + 1));
    }
    if (const auto delay = FiniteSpan(curves_.Of(DesignCurve::GroupDelay))) {
        delayAxis_->setRange(0, delay->second > 0 ? delay->second * 1.05 : 1);
    }
}

void LadderAnalysisView::ShowTracer(QMouseEvent* event) {
    // Outside the axis rect, or with no curves, index stays at size() and the cursor is hidden.
    const bool inside = plot_->axisRect()->rect().contains(event->pos());
    std::size_t index = curves_.f.size();
    if (inside && !curves_.f.empty()) {
        const double f = plot_->xAxis->pixelToCoord(event->pos().x());
        // lower_bound needs curves_.f ascending; it picks the first sample at or above the cursor
        // frequency, clamped to the last sample.
        const auto nearest = std::lower_bound(curves_.f.begin(), curves_.f.end(), f);
        index = static_cast<std::size_t>(std::min<std::ptrdiff_t>(
            nearest - curves_.f.begin(), static_cast<std::ptrdiff_t>(curves_.f.size()) - 1));
    }
    if (index >= curves_.f.size()) {
        tracerLine_->setVisible(false);
        tracer_->setText(kNoTracer);
    } else {
        tracerLine_->point1->setCoords(curves_.f[index], 0);
        tracerLine_->point2->setCoords(curves_.f[index], 1);
        tracerLine_->setVisible(true);
        const QString measured = comparison_->ReadoutAt(curves_.f[index], logarithmic());
        tracer_->setText(QStringLiteral("Cursore: ") +
                         Qs(LadderPointReadout(curves_, index, VisibleCurves())) +
                         (measured.isEmpty() ? QString() : QLatin1Char('\n') + measured));
    }
    // Queued, so a burst of mouse moves gives one replot.
    refresh_->Request(QCustomPlot::rpQueuedReplot);
}

bool LadderAnalysisView::logarithmic() const {
    return plot_->xAxis->scaleType() == QCPAxis::stLogarithmic;
}

// Carries the legend's on/off state into the readout texts.
LadderCurveMask LadderAnalysisView::VisibleCurves() const {
    LadderCurveMask visible{};
    for (std::size_t c = 0; c < kLadderCurveCount; ++c) {
        visible[c] = graphs_[c]->visible();
    }
    return visible;
}

void LadderAnalysisView::FocusPlot() {
    Build();
    plot_->setFocus();
}

MeasurementComparison* LadderAnalysisView::Comparison() {
    Build();
    return comparison_;
}

// Key presses on the plot go to marker stepping; returning true consumes only the keys that moved
// a marker.
bool LadderAnalysisView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::KeyPress) {
        return MoveMarkerByKey(static_cast<QKeyEvent*>(event));
    }
    // One point per pixel column: the resolution follows the width. The plot replots itself
    // right after, at its new size.
    if (watched == plot_ && event->type() == QEvent::Resize) {
        // The new width changes the number of samples, so they are worked out again before the
        // plot repaints.
        Recompute();
    }
    return QWidget::eventFilter(watched, event);
}

void LadderAnalysisView::BuildMarkers() {
    // Strong focus lets the plot take keyboard focus by click or Tab, so the arrow keys reach the
    // filter above.
    plot_->setFocusPolicy(Qt::StrongFocus);
    plot_->installEventFilter(this);
    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < markerLines_.size(); ++i) {
        markerLines_[i] = new QCPItemStraightLine(plot_);
        markerLines_[i]->setPen(QPen(kMarkerColours[i], 1.5));
        markerLines_[i]->setVisible(false);
        markerLabels_[i] = new QCPItemText(plot_);
        markerLabels_[i]->setText(QString::fromLatin1(kMarkerNames[i]));
        markerLabels_[i]->setColor(kMarkerColours[i]);
        markerLabels_[i]->setFont(bold);
        // Labels follow the marker's frequency in x and stay at the top of the axis rect in y,
        // where ratio 0 is the top.
        markerLabels_[i]->position->setTypeX(QCPItemPosition::ptPlotCoords);
        markerLabels_[i]->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        markerLabels_[i]->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        // M2's label a line lower, so two markers close together stay readable.
        markerLabels_[i]->setPadding(QMargins(3, 2 + 16 * static_cast<int>(i), 0, 0));
        markerLabels_[i]->setClipToAxisRect(true);
        markerLabels_[i]->setVisible(false);
    }
    markerText_ = new QLabel(this);
    markerText_->setObjectName(QStringLiteral("LadderMarkers"));
    markerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    markerText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    connect(plot_, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* event) { pressAt_ = event->pos(); });
    connect(plot_, &QCustomPlot::mouseRelease, this, &LadderAnalysisView::PlaceMarker);
    // A newly shown measurement adds its readings to the marker text.
    connect(comparison_, &MeasurementComparison::MeasurementShown, this, [this] {
        UpdateMarkers();
        refresh_->Request(QCustomPlot::rpQueuedReplot);
    });
}

void LadderAnalysisView::PlaceMarker(QMouseEvent* event) {
    // No design means no marker; otherwise ClickedMarker picks the slot, or none.
    const auto which = design_ ? ClickedMarker(*plot_, pressAt_, *event) : std::nullopt;
    if (!which) {
        return;
    }
    markers_[*which] = plot_->xAxis->pixelToCoord(event->pos().x());
    UpdateMarkers();
    refresh_->Request();
}

bool LadderAnalysisView::MoveMarkerByKey(const QKeyEvent* key) {
    // Returns false for keys StepMarkerByKey does not handle, so they pass on to the plot.
    if (!design_ || !StepMarkerByKey(markers_, *key, *plot_->xAxis, logarithmic())) {
        return false;
    }
    UpdateMarkers();
    refresh_->Request();
    return true;
}

void LadderAnalysisView::ClearMarkers() {
    markers_ = {};
    UpdateMarkers();
}

void LadderAnalysisView::DropMarkersBelowZero() {
    for (std::optional<double>& marker : markers_) {
        // Written as !(x > 0) so that a NaN marker is dropped as well.
        if (marker && !(*marker > 0)) {
            marker.reset();
        }
    }
    UpdateMarkers();
}

void LadderAnalysisView::UpdateMarkers() {
    QStringList lines;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        // Without a design no marker shows, even one still stored.
        const bool shown = design_ && markers_[i];
        markerLines_[i]->setVisible(shown);
        markerLabels_[i]->setVisible(shown);
        if (!shown) {
            continue;
        }
        const double f = *markers_[i];
        markerLines_[i]->point1->setCoords(f, 0);
        markerLines_[i]->point2->setCoords(f, 1);
        markerLabels_[i]->position->setCoords(f, 0);
        lines << Qs(LadderMarkerText(kMarkerNames[i], *design_, f, VisibleCurves()));
        const QString measured = comparison_->ReadoutAt(f, logarithmic());
        if (!measured.isEmpty()) {
            lines << QString::fromLatin1(kMarkerNames[i]) + QLatin1Char(' ') + measured;
        }
    }
    // The difference line needs both markers; a measured difference is appended after a dot when
    // there is one.
    if (design_ && markers_[0] && markers_[1]) {
        QString difference = Qs(LadderMarkersDifference(*design_, *markers_[0], *markers_[1]));
        const QString measured =
            comparison_->MarkersDifferenceAt(*markers_[0], *markers_[1], logarithmic());
        if (!measured.isEmpty()) {
            difference += QStringLiteral(" · ") + measured;
        }
        lines << difference;
    }
    // A design with no markers shows the placing hint; without a design the text is empty.
    if (design_ && lines.isEmpty()) {
        lines << Qs(std::string(kPlaceMarkersHint));
    }
    markerText_->setText(lines.join(QLatin1Char('\n')));
}

} // namespace lchp
