#include "window/analysis_window.h"

#include "analysis/csv_export.h"
#include "analysis/frequency_axis.h"
#include "filter/spice_netlist.h"
#include "window/si_axis_ticker.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>
#include <QSvgGenerator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace lchp {

namespace {

const QString kHint = QStringLiteral(
    "Nessun progetto: premere «Ampiezza» nella finestra principale per calcolare L e C.");
const QString kNoTracer = QStringLiteral("Cursore: —");
const QColor kHiddenText(160, 160, 160);

struct CurveStyle {
    Curve curve;
    QColor colour;
    Qt::PenStyle style;
};

QLocale PlotLocale() {
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QVector<double> ToQVector(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

QString WriteFailure(const QString& path) {
    return QStringLiteral("Impossibile scrivere «%1»: la cartella non esiste o non è scrivibile. "
                          "Nessun file è stato salvato.")
        .arg(QDir::toNativeSeparators(path));
}

struct ExportFormat {
    const char* menuText;
    const char* filter;
    const char* suffix;
};

ExportFormat FormatOf(ExportKind kind) {
    switch (kind) {
    case ExportKind::Png:
        return {"Immagine PNG…", "Immagine PNG (*.png)", "png"};
    case ExportKind::Svg:
        return {"Immagine SVG…", "Immagine SVG (*.svg)", "svg"};
    case ExportKind::Pdf:
        return {"Documento PDF…", "Documento PDF (*.pdf)", "pdf"};
    case ExportKind::Csv:
        return {"Dati delle curve visibili (CSV)…", "Dati CSV (*.csv)", "csv"};
    case ExportKind::SpiceComputed:
        return {"Netlist SPICE, valori calcolati…", "Netlist SPICE (*.cir)", "cir"};
    case ExportKind::SpiceStandard:
        break;
    }
    return {"Netlist SPICE, valori standard…", "Netlist SPICE (*.cir)", "cir"};
}

} // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("Analisi"));
    plot_ = new QCustomPlot(this);
    plot_->setObjectName(QStringLiteral("AnalysisPlot"));
    BuildPlot();

    tracer_ = new QLabel(this);
    tracer_->setObjectName(QStringLiteral("Tracer"));
    tracer_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    markerText_ = new QLabel(this);
    markerText_->setObjectName(QStringLiteral("Markers"));
    markerText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Long read-outs are cut at the window's edge rather than widening it.
    for (QLabel* line : {tracer_, markerText_}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

    auto* middle = new QHBoxLayout;
    middle->addWidget(plot_, 1);
    middle->addWidget(BuildSidePanel());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(BuildToolbar());
    layout->addLayout(middle, 1);
    layout->addWidget(tracer_);
    layout->addWidget(markerText_);

    resize(1280, 800);
    SetLogarithmic(true);
    UpdateTexts();
}

void AnalysisWindow::BuildPlot() {
    plot_->setLocale(PlotLocale());
    plot_->setMinimumSize(480, 320);
    plot_->setMouseTracking(true); // the tracer follows the pointer without a button held
    plot_->installEventFilter(this);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QCPAxisRect* rect = plot_->axisRect();
    rect->setRangeDragAxes(plot_->xAxis, plot_->yAxis);
    rect->setRangeZoomAxes(plot_->xAxis, plot_->yAxis);
    BuildAxes();
    BuildTitleAndLegend();
    BuildCurves();
    BuildLines();
    ConnectPlot();
}

void AnalysisWindow::BuildAxes() {
    plot_->xAxis->setLabel(QStringLiteral("Frequenza"));
    plot_->xAxis->grid()->setSubGridVisible(true);
    plot_->yAxis->setLabel(QStringLiteral("Livello (dB)"));
    plot_->yAxis->setRange(-80, 0);
    phaseAxis_ = plot_->yAxis2;
    phaseAxis_->setVisible(true);
    phaseAxis_->setLabel(QStringLiteral("Fase (°)"));
    phaseAxis_->setRange(0, 360);
    auto phaseTicker = QSharedPointer<QCPAxisTickerFixed>::create();
    phaseTicker->setTickStep(45);
    phaseTicker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    phaseAxis_->setTicker(phaseTicker);
    delayAxis_ = plot_->axisRect()->addAxis(QCPAxis::atRight);
    delayAxis_->setLabel(QStringLiteral("Ritardo di gruppo"));
    delayAxis_->setTicker(QSharedPointer<SiAxisTicker>::create(QStringLiteral("s")));
    delayAxis_->setRange(0, 1e-6);
}

void AnalysisWindow::BuildTitleAndLegend() {
    plot_->plotLayout()->insertRow(0);
    QFont titleFont = font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    titleFont.setBold(true);
    title_ = new QCPTextElement(plot_, kHint, titleFont);
    plot_->plotLayout()->addElement(0, 0, title_);

    // The legend stands under the plot, where it hides no curve.
    auto* legendRow = new QCPLayoutGrid;
    plot_->plotLayout()->addElement(2, 0, legendRow);
    legendRow->setMargins(QMargins(6, 0, 6, 6));
    legendRow->addElement(0, 0, plot_->legend);
    plot_->legend->setVisible(true);
    plot_->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst);
    plot_->legend->setWrap(3);
    plot_->plotLayout()->setRowStretchFactor(2, 0.001);
}

void AnalysisWindow::BuildCurves() {
    const QColor blue(0, 70, 200);
    const QColor red(200, 30, 30);
    for (const CurveStyle& style : {
             CurveStyle{Curve::RealLevel, blue, Qt::SolidLine},
             CurveStyle{Curve::RealPhase, red, Qt::SolidLine},
             CurveStyle{Curve::RealDelay, QColor(0, 140, 60), Qt::SolidLine},
             CurveStyle{Curve::ClassicLevel, QColor(90, 160, 255), Qt::DashLine},
             CurveStyle{Curve::ClassicPhase, QColor(255, 130, 100), Qt::DashLine},
             CurveStyle{Curve::StandardLevel, QColor(140, 40, 170), Qt::DashDotLine},
         }) {
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, ValueAxisOf(style.curve));
        const bool real = style.curve == Curve::RealLevel || style.curve == Curve::RealPhase;
        graph->setPen(QPen(style.colour, real ? 2.0 : 1.5, style.style));
        graphs_[static_cast<std::size_t>(style.curve)] = graph;
    }
}

QCPAxis* AnalysisWindow::ValueAxisOf(Curve curve) const {
    switch (curve) {
    case Curve::RealPhase:
    case Curve::ClassicPhase:
        return phaseAxis_;
    case Curve::RealDelay:
        return delayAxis_;
    case Curve::RealLevel:
    case Curve::ClassicLevel:
    case Curve::StandardLevel:
        break;
    }
    return plot_->yAxis;
}

void AnalysisWindow::BuildLines() {
    tracerLine_ = new QCPItemStraightLine(plot_);
    tracerLine_->setPen(QPen(QColor(110, 110, 110), 1, Qt::DotLine));
    tracerLine_->setVisible(false);
    const std::array<QColor, 2> markerColours{QColor(230, 120, 0), QColor(0, 150, 150)};
    for (std::size_t i = 0; i < markerLines_.size(); ++i) {
        markerLines_[i] = new QCPItemStraightLine(plot_);
        markerLines_[i]->setPen(QPen(markerColours[i], 1.5));
        markerLines_[i]->setVisible(false);
    }
}

void AnalysisWindow::ConnectPlot() {
    connect(plot_->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { Recompute(); });
    connect(plot_, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
                if (auto* entry = qobject_cast<QCPPlottableLegendItem*>(item)) {
                    ToggleCurve(qobject_cast<QCPGraph*>(entry->plottable()));
                }
            });
    connect(plot_, &QCustomPlot::mouseMove, this, &AnalysisWindow::ShowTracer);
    connect(plot_, &QCustomPlot::mousePress, this,
            [this](QMouseEvent* event) { pressAt_ = event->pos(); });
    connect(plot_, &QCustomPlot::mouseRelease, this, &AnalysisWindow::PlaceMarker);
}

QCPGraph* AnalysisWindow::Graph(Curve curve) const {
    return graphs_[static_cast<std::size_t>(curve)];
}

QWidget* AnalysisWindow::BuildToolbar() {
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);

    scale_ = new QComboBox(bar);
    scale_->setObjectName(QStringLiteral("FrequencyScale"));
    scale_->addItems({QStringLiteral("Logaritmica"), QStringLiteral("Lineare")});
    connect(scale_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetLogarithmic(index == 0); });
    seriesBox_ = new QComboBox(bar);
    seriesBox_->setObjectName(QStringLiteral("StandardSeries"));
    seriesBox_->addItems({QStringLiteral("E12"), QStringLiteral("E24")});
    connect(seriesBox_, &QComboBox::currentIndexChanged, this, [this] {
        Recompute();
        UpdateTexts();
    });

    auto* reset = new QPushButton(QStringLiteral("Vista iniziale"), bar);
    reset->setObjectName(QStringLiteral("ResetView"));
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    reset->setToolTip(QStringLiteral("Torna alla vista iniziale (Ctrl+0)"));
    connect(reset, &QPushButton::clicked, this, &AnalysisWindow::ResetView);

    exportButton_ = new QPushButton(QStringLiteral("Esporta"), bar);
    exportButton_->setObjectName(QStringLiteral("Export"));
    exportButton_->setEnabled(false); // until there is a design to export
    auto* menu = new QMenu(exportButton_);
    for (const ExportKind kind :
         {ExportKind::Png, ExportKind::Svg, ExportKind::Pdf, ExportKind::Csv,
          ExportKind::SpiceComputed, ExportKind::SpiceStandard}) {
        menu->addAction(QString::fromUtf8(FormatOf(kind).menuText), this,
                        [this, kind] { ChooseAndExport(kind); });
    }
    exportButton_->setMenu(menu);

    row->addWidget(new QLabel(QStringLiteral("Scala delle frequenze:"), bar));
    row->addWidget(scale_);
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("Valori standard:"), bar));
    row->addWidget(seriesBox_);
    row->addSpacing(16);
    row->addWidget(reset);
    row->addStretch(1);
    row->addWidget(exportButton_);
    return bar;
}

QWidget* AnalysisWindow::BuildSidePanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(300);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    auto* figures = new QGroupBox(QStringLiteral("Circuito reale"), panel);
    keyFigures_ = new QLabel(figures);
    keyFigures_->setObjectName(QStringLiteral("KeyFigures"));
    keyFigures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keyFigures_->setWordWrap(true);
    (new QVBoxLayout(figures))->addWidget(keyFigures_);

    auto* standard = new QGroupBox(QStringLiteral("Valori standard più vicini"), panel);
    standardValues_ = new QLabel(standard);
    standardValues_->setObjectName(QStringLiteral("StandardValues"));
    standardValues_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(standard))->addWidget(standardValues_);

    auto* help = new QLabel(
        QStringLiteral("Rotella: ingrandisce e riduce.\nTrascinamento: sposta la vista.\n"
                       "Clic sinistro: marcatore M1; clic destro: M2.\n"
                       "Clic su una voce della legenda: mostra o nasconde la curva."),
        panel);
    help->setWordWrap(true);

    column->addWidget(figures);
    column->addWidget(standard);
    column->addWidget(help);
    column->addStretch(1);
    return panel;
}

void AnalysisWindow::SetDesign(const AnalysisDesign& design) {
    design_ = design;
    markers_ = {};
    exportButton_->setEnabled(true);
    title_->setText(QString::fromStdString(DesignTitle(design)));
    ResetView();
    UpdateTexts();
}

void AnalysisWindow::ResetView() {
    const FrequencyRange range = design_ ? InitialRange(design_->Fo) : InitialRange(0);
    {
        const QSignalBlocker blocker(plot_->xAxis);
        plot_->xAxis->setRange(range.low, range.high);
    }
    Recompute();
    const auto levels = CurvesSpan(
        curves_, {Curve::RealLevel, Curve::ClassicLevel, Curve::StandardLevel}, 10, -200);
    plot_->yAxis->setRange(levels ? levels->low : -80, levels ? levels->high : 0);
    plot_->replot();
}

QString AnalysisWindow::Export(ExportKind kind, const QString& path) {
    if (!design_) {
        return kHint;
    }
    const bool picture =
        kind == ExportKind::Png || kind == ExportKind::Svg || kind == ExportKind::Pdf;
    QByteArray text;
    if (!picture) {
        const std::optional<QByteArray> exported = ExportText(kind);
        if (!exported) {
            return QStringLiteral("Netlist non calcolabile: R, L e C devono essere positivi e "
                                  "finiti. Nessun file è stato salvato.");
        }
        text = *exported;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return WriteFailure(path);
    }
    const bool written = picture ? DrawPicture(kind, file) : file.write(text) == text.size();
    if (!written || !file.commit()) {
        return WriteFailure(path);
    }
    return {};
}

std::optional<QByteArray> AnalysisWindow::ExportText(ExportKind kind) const {
    if (kind == ExportKind::Csv) {
        return QByteArray::fromStdString(CurvesCsv(curves_, VisibleCurves(), series()));
    }
    const bool standard = kind == ExportKind::SpiceStandard;
    const auto ladder = standard ? StandardLadder(*design_, series())
                                 : std::optional<Ladder>(DesignLadder(*design_));
    const QCPRange view = plot_->xAxis->range();
    const auto netlist =
        ladder ? SpiceNetlist(*ladder, ViewAnalysis({view.lower, view.upper}, logarithmic()),
                              SpiceTitle(*design_, standard))
               : std::nullopt;
    if (!netlist) {
        return std::nullopt;
    }
    return QByteArray::fromStdString(*netlist);
}

bool AnalysisWindow::DrawPicture(ExportKind kind, QIODevice& file) {
    const int width = plot_->width();
    const int height = plot_->height();
    if (kind == ExportKind::Png) {
        return plot_->toPixmap(width, height).save(&file, "PNG");
    }
    if (kind == ExportKind::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setResolution(plot_->logicalDpiX());
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(title_->text());
        return DrawVectorized(&svg, width, height);
    }
    // At the screen's resolution one device unit is one pixel of the plot, so that lines and
    // texts keep the proportions they have on screen.
    const int dpi = plot_->logicalDpiX();
    QPdfWriter pdf(&file);
    pdf.setResolution(dpi);
    pdf.setPageSize(QPageSize(QSizeF(width * 72.0 / dpi, height * 72.0 / dpi), QPageSize::Point));
    pdf.setPageMargins(QMarginsF());
    pdf.setTitle(title_->text());
    pdf.setCreator(QStringLiteral("lc-highpass"));
    return DrawVectorized(&pdf, width, height);
}

void AnalysisWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Three legend entries to a row fit only a wide plot.
    const int perRow = plot_->width() >= 1000 ? 3 : 2;
    if (plot_->legend->wrap() != perRow) {
        plot_->legend->setWrap(perRow);
        plot_->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
    Recompute(); // the plot's resolution follows its width
}

bool AnalysisWindow::DrawVectorized(QPaintDevice* device, int width, int height) {
    QCPPainter painter;
    if (!painter.begin(device)) {
        return false;
    }
    painter.setMode(QCPPainter::pmVectorized);
    plot_->toPainter(&painter, width, height);
    return painter.end();
}

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == plot_ && event->type() == QEvent::Leave && tracerLine_->visible()) {
        tracerLine_->setVisible(false);
        tracer_->setText(kNoTracer);
        plot_->replot(QCustomPlot::rpQueuedReplot);
    }
    return QWidget::eventFilter(watched, event);
}

bool AnalysisWindow::CurveVisible(Curve curve) const {
    return Graph(curve)->visible();
}

void AnalysisWindow::SetLogarithmic(bool logarithmic) {
    QCPAxis* axis = plot_->xAxis;
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (logarithmic) {
        axis->setTicker(QSharedPointer<SiLogAxisTicker>::create(QStringLiteral("Hz")));
    } else {
        axis->setTicker(QSharedPointer<SiAxisTicker>::create(QStringLiteral("Hz")));
    }
    if (logarithmic && axis->range().lower <= 0) {
        ResetView();
    } else {
        Recompute();
    }
}

void AnalysisWindow::Recompute() {
    if (!design_) {
        curves_ = {};
        for (QCPGraph* graph : graphs_) {
            graph->data()->clear();
        }
    } else {
        const QCPRange view = plot_->xAxis->range();
        // One point per device pixel column of the whole plot is more than the axis rectangle
        // needs.
        const int points =
            static_cast<int>(std::ceil(std::max(plot_->width(), 2) * devicePixelRatioF())) + 1;
        curves_ = ComputeCurves(*design_, series(),
                                FrequencyGrid(view.lower, view.upper, points, logarithmic()));
        const QVector<double> f = ToQVector(curves_.f);
        for (std::size_t c = 0; c < kCurveCount; ++c) {
            graphs_[c]->setData(f, ToQVector(curves_.values[c]), true);
        }
    }
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        graphs_[c]->setName(QString::fromStdString(CurveName(static_cast<Curve>(c), series())));
    }
    FitSideAxes();
    UpdateMarkers();
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void AnalysisWindow::FitSideAxes() {
    std::initializer_list<Curve> phases{Curve::RealPhase, Curve::ClassicPhase};
    if (const auto span = CurvesSpan(curves_, phases, 45, -1e9)) {
        phaseAxis_->setRange(span->low, span->high);
    }
    if (const auto span = CurvesSpan(curves_, {Curve::RealDelay}, 0, 0)) {
        delayAxis_->setRange(span->low, span->high);
    }
}

void AnalysisWindow::UpdateTexts() {
    if (!design_) {
        title_->setText(kHint);
        keyFigures_->clear();
        standardValues_->clear();
        tracer_->setText(kNoTracer);
    } else {
        keyFigures_->setText(QString::fromStdString(KeyFiguresText(*design_)));
        standardValues_->setText(QString::fromStdString(StandardValuesText(*design_, series())));
    }
    UpdateMarkers();
}

void AnalysisWindow::ToggleCurve(QCPGraph* graph) {
    if (graph == nullptr) {
        return;
    }
    graph->setVisible(!graph->visible());
    if (QCPPlottableLegendItem* item = plot_->legend->itemWithPlottable(graph)) {
        item->setTextColor(graph->visible() ? QColor(Qt::black) : kHiddenText);
    }
    // An axis whose curves are all hidden would only take room.
    phaseAxis_->setVisible(CurveVisible(Curve::RealPhase) || CurveVisible(Curve::ClassicPhase));
    delayAxis_->setVisible(CurveVisible(Curve::RealDelay));
    plot_->replot();
}

void AnalysisWindow::ShowTracer(QMouseEvent* event) {
    const bool inside = plot_->axisRect()->rect().contains(event->pos());
    const std::size_t index =
        inside ? NearestIndex(curves_, plot_->xAxis->pixelToCoord(event->pos().x()), logarithmic())
               : curves_.f.size();
    if (index >= curves_.f.size()) {
        tracerLine_->setVisible(false);
        tracer_->setText(kNoTracer);
    } else {
        const double f = curves_.f[index];
        tracerLine_->point1->setCoords(f, 0);
        tracerLine_->point2->setCoords(f, 1);
        tracerLine_->setVisible(true);
        tracer_->setText(
            QStringLiteral("Cursore: ") +
            QString::fromStdString(PointReadout(curves_, index, VisibleCurves(), series())));
    }
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void AnalysisWindow::PlaceMarker(QMouseEvent* event) {
    constexpr int kClickSlack = 3; // pixels the pointer may move in a click that is not a drag
    if (!design_ || (event->pos() - pressAt_).manhattanLength() > kClickSlack ||
        !plot_->axisRect()->rect().contains(event->pos())) {
        return;
    }
    const double f = plot_->xAxis->pixelToCoord(event->pos().x());
    if (event->button() == Qt::LeftButton) {
        markers_[0] = f;
    } else if (event->button() == Qt::RightButton) {
        markers_[1] = f;
    } else {
        return;
    }
    UpdateMarkers();
    plot_->replot();
}

void AnalysisWindow::UpdateMarkers() {
    std::array<std::optional<MarkerReading>, 2> readings;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        markerLines_[i]->setVisible(design_ && markers_[i]);
        if (design_ && markers_[i]) {
            readings[i] = ReadMarker(*design_, *markers_[i]);
            markerLines_[i]->point1->setCoords(*markers_[i], 0);
            markerLines_[i]->point2->setCoords(*markers_[i], 1);
        }
    }
    markerText_->setText(design_ ? QString::fromStdString(MarkersText(readings[0], readings[1]))
                                 : QString());
}

void AnalysisWindow::ChooseAndExport(ExportKind kind) {
    const ExportFormat format = FormatOf(kind);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Esporta"),
                                                QStringLiteral("analisi.") + format.suffix,
                                                QString::fromUtf8(format.filter));
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".") + format.suffix;
    }
    const QString failure = Export(kind, path);
    if (!failure.isEmpty()) {
        auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Esporta"), failure,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

bool AnalysisWindow::logarithmic() const {
    return plot_->xAxis->scaleType() == QCPAxis::stLogarithmic;
}

ESeries AnalysisWindow::series() const {
    return seriesBox_ != nullptr && seriesBox_->currentIndex() == 1 ? ESeries::E24 : ESeries::E12;
}

CurveMask AnalysisWindow::VisibleCurves() const {
    CurveMask visible{};
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        visible[c] = graphs_[c]->visible();
    }
    return visible;
}

} // namespace lchp
