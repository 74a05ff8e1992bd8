#include "window/analysis_window.h"

#include "analysis/csv_export.h"
#include "analysis/file_write.h"
#include "analysis/frequency_axis.h"
#include "analysis/netlist_export.h"
#include "analysis/si_text.h"
#include "analysis/view_limits.h"
#include "window/analysis_sheet.h"
#include "window/export_dialog.h"
#include "window/ladder_analysis_view.h"
#include "window/marker_gestures.h"
#include "window/plot_refresh.h"
#include "window/si_axis_ticker.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <qcustomplot.h>

namespace lchp {

namespace {

const QString kHint = QStringLiteral(
    "Nessun progetto: premere «Ampiezza» nella finestra principale per calcolare L e C.");
const QString kNoTracer = QStringLiteral("Cursore: —");
const QString kHelp =
    QStringLiteral("Rotella: ingrandisce le frequenze; con Ctrl il livello.\n"
                   "Trascinamento: sposta la vista; sull'asse del livello lo ingrandisce.\n"
                   "Clic sinistro: marcatore M1; clic destro: M2.\n"
                   "Frecce sul grafico (Alt+G): sposta M1; con Maiusc M2; con Ctrl di più.\n"
                   "Clic su una voce della legenda: mostra o nasconde la curva.");
const QColor kHiddenText(160, 160, 160);

// A level-axis drag zooms by e per this many pixels.
constexpr double kLevelDragPixels = 100;
// Below this window width the panel goes under the plot.
constexpr int kPanelBesideFrom = 1000;
// A legend entry's room besides its name and icon: padding and the gap to the next.
constexpr int kLegendEntryRoom = 30;
// Room the plot's title leaves at either side, in pixels.
constexpr int kTitleMargin = 8;
// An estimate of a frequency label's width ("100,5 MHz") in characters, with its gap.
constexpr int kFrequencyLabelChars = 12;

struct CurveStyle {
    Curve curve;
    QColor colour;
    Qt::PenStyle style;
    double width; // pixels
};

QLocale PlotLocale() {
    QLocale locale(QLocale::Italian, QLocale::Italy);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QVector<double> ToQVector(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

struct ExportFormat {
    const char* menuText;
    const char* filter;
    const char* suffix;
};

ExportFormat FormatOf(ExportKind kind) {
    switch (kind) {
    case ExportKind::Png:
        return {"Immagine &PNG…", "Immagine PNG (*.png)", "png"};
    case ExportKind::Svg:
        return {"Immagine S&VG…", "Immagine SVG (*.svg)", "svg"};
    case ExportKind::Pdf:
        return {"Documento P&DF…", "Documento PDF (*.pdf)", "pdf"};
    case ExportKind::Csv:
        return {"&CSV (virgola, punto decimale)…", "Dati CSV (*.csv)", "csv"};
    case ExportKind::CsvItalianExcel:
        return {"CSV per &Excel italiano (punto e virgola, virgola decimale)…", "Dati CSV (*.csv)",
                "csv"};
    case ExportKind::SpiceComputed:
        return {"Netlist SPICE, valori c&alcolati…", "Netlist SPICE (*.cir)", "cir"};
    case ExportKind::SpiceStandard:
        break;
    }
    return {"Netlist SPICE, valori &standard…", "Netlist SPICE (*.cir)", "cir"};
}

// text with its lines broken where they are wider than width: at the " · " nearest the end that
// fits, else at a blank.
QString WrappedToWidth(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList lines;
    for (QString rest : text.split(QLatin1Char('\n'))) {
        while (metrics.horizontalAdvance(rest) > width) {
            qsizetype cut = -1;
            for (const QString& breakAt : {QStringLiteral(" · "), QStringLiteral(" ")}) {
                for (qsizetype at = rest.indexOf(breakAt); at > 0;
                     at = rest.indexOf(breakAt, at + 1)) {
                    if (metrics.horizontalAdvance(rest.left(at)) > width) {
                        break;
                    }
                    cut = at;
                }
                if (cut > 0) {
                    lines.append(rest.left(cut));
                    rest = rest.mid(cut + breakAt.size());
                    break;
                }
            }
            if (cut <= 0) {
                break; // one word wider than the plot: it is cut at the edge
            }
        }
        lines.append(rest);
    }
    return lines.join(QLatin1Char('\n'));
}

void SetRange(QCPAxis* axis, double low, double high) {
    const QSignalBlocker blocker(axis);
    axis->setRange(low, high);
}

} // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("AnalysisWindow"));
    setWindowTitle(QStringLiteral("Analisi"));
    lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    plot_ = new QCustomPlot(this);
    refresh_ = new PlotRefresh(plot_);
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

    middle_ = new QBoxLayout(QBoxLayout::LeftToRight);
    middle_->addWidget(plot_, 1);
    middle_->addWidget(BuildSidePanel());
    // The classic design and the one from "Progetto" each on a page of their own.
    auto* classic = new QWidget(this);
    auto* layout = new QVBoxLayout(classic);
    layout->addWidget(BuildToolbar());
    layout->addLayout(middle_, 1);
    layout->addWidget(tracer_);
    layout->addWidget(markerText_);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("AnalysisPages"));
    pages_->addTab(classic, QStringLiteral("Circuito della finestra principale"));
    ladder_ = new LadderAnalysisView(pages_);
    pages_->addTab(ladder_, QStringLiteral("Circuito da «Progetto»"));
    auto* pagesLayout = new QVBoxLayout(this);
    pagesLayout->setContentsMargins(4, 4, 4, 4);
    pagesLayout->addWidget(pages_);
    AddShortcuts();

    resize(1100, 760);
    SetLogarithmic(true);
    UpdateTexts();
}

void AnalysisWindow::BuildPlot() {
    plot_->setLocale(PlotLocale());
    plot_->setMinimumSize(300, 160);
    plot_->setMouseTracking(true);          // the tracer follows the pointer without a button held
    plot_->setFocusPolicy(Qt::StrongFocus); // for the marker keys
    plot_->installEventFilter(this);
    plot_->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    QCPAxisRect* rect = plot_->axisRect();
    rect->setRangeDragAxes(plot_->xAxis, plot_->yAxis);
    rect->setRangeZoomAxes(plot_->xAxis, plot_->yAxis);
    rect->setRangeDrag(Qt::Horizontal);
    rect->setRangeZoom(Qt::Horizontal);
    BuildAxes();
    BuildTitleAndLegend();
    BuildCurves();
    BuildLines();
    ConnectPlot();
}

void AnalysisWindow::BuildAxes() {
    plot_->xAxis->setLabel(QStringLiteral("Frequenza"));
    plot_->xAxis->grid()->setSubGridVisible(true);
    plot_->yAxis->setTicker(QSharedPointer<SignedAxisTicker<QCPAxisTicker>>::create());
    plot_->yAxis->setRange(-80, 0);
    phaseAxis_ = plot_->yAxis2;
    phaseAxis_->setVisible(true);
    phaseAxis_->setLabel(QStringLiteral("Fase (°)"));
    phaseAxis_->setRange(0, 360);
    auto phaseTicker = QSharedPointer<SignedAxisTicker<QCPAxisTickerFixed>>::create();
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
    // The real circuit's curves stand out in wide solid pens, drawn a segment at a time: Qt
    // strokes a wide polyline with all its joins, several times slower on a wide plot. The others
    // are one pixel wide, whose dashes Qt draws about as fast as a solid line.
    plot_->setPlottingHints(plot_->plottingHints() | QCP::phFastPolylines);
    for (const CurveStyle& style : {
             CurveStyle{Curve::RealLevel, blue, Qt::SolidLine, 2.0},
             CurveStyle{Curve::RealPhase, red, Qt::SolidLine, 2.0},
             CurveStyle{Curve::RealDelay, QColor(0, 140, 60), Qt::SolidLine, 1.5},
             CurveStyle{Curve::ClassicLevel, QColor(90, 160, 255), Qt::DashLine, 1.0},
             CurveStyle{Curve::ClassicPhase, QColor(255, 130, 100), Qt::DashLine, 1.0},
             CurveStyle{Curve::StandardLevel, QColor(140, 40, 170), Qt::DashDotLine, 1.0},
         }) {
        QCPGraph* graph = plot_->addGraph(plot_->xAxis, ValueAxisOf(style.curve));
        graph->setPen(QPen(style.colour, style.width, style.style));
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
        // The line's name at its top, inside the plot.
        markerLabels_[i] = new QCPItemText(plot_);
        markerLabels_[i]->setText(i == 0 ? QStringLiteral("M1") : QStringLiteral("M2"));
        markerLabels_[i]->setColor(markerColours[i]);
        QFont bold = font();
        bold.setBold(true);
        markerLabels_[i]->setFont(bold);
        markerLabels_[i]->position->setTypeX(QCPItemPosition::ptPlotCoords);
        markerLabels_[i]->position->setTypeY(QCPItemPosition::ptAxisRectRatio);
        markerLabels_[i]->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        markerLabels_[i]->setPadding(QMargins(3, 2 + 16 * static_cast<int>(i), 0, 0));
        markerLabels_[i]->setClipToAxisRect(true);
        markerLabels_[i]->setVisible(false);
    }
}

void AnalysisWindow::ConnectPlot() {
    connect(plot_->xAxis, qOverload<const QCPRange&, const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this](const QCPRange&, const QCPRange& before) { FrequencyViewChanged(before); });
    // The program sets the level axis with its signals blocked: what arrives is the user's.
    connect(plot_->yAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this,
            [this] { LevelViewChanged(); });
    connect(plot_, &QCustomPlot::legendClick, this,
            [this](QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
                if (auto* entry = qobject_cast<QCPPlottableLegendItem*>(item)) {
                    ToggleCurve(qobject_cast<QCPGraph*>(entry->plottable()));
                }
            });
    connect(plot_, &QCustomPlot::mouseMove, this, &AnalysisWindow::ShowTracer);
    connect(plot_, &QCustomPlot::mousePress, this, [this](QMouseEvent* event) {
        pressAt_ = event->pos();
        // A pan moves the level too only once the user has set the level's view.
        plot_->axisRect()->setRangeDrag(levelSetByUser_ ? Qt::Horizontal | Qt::Vertical
                                                        : Qt::Horizontal);
    });
    connect(plot_, &QCustomPlot::mouseRelease, this, &AnalysisWindow::PlaceMarker);
}

QCPGraph* AnalysisWindow::Graph(Curve curve) const {
    return graphs_[static_cast<std::size_t>(curve)];
}

QWidget* AnalysisWindow::BuildToolbar() {
    auto* bar = new QWidget(this);
    auto* rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);

    scale_ = new QComboBox(bar);
    scale_->setObjectName(QStringLiteral("FrequencyScale"));
    scale_->addItems({QStringLiteral("Logaritmica"), QStringLiteral("Lineare")});
    connect(scale_, &QComboBox::currentIndexChanged, this,
            [this](int index) { SetLogarithmic(index == 0); });
    conventionBox_ = new QComboBox(bar);
    conventionBox_->setObjectName(QStringLiteral("LevelConvention"));
    for (const LevelConvention convention :
         {LevelConvention::S21, LevelConvention::LoadOverSource}) {
        conventionBox_->addItem(QString::fromStdString(ConventionName(convention)));
    }
    connect(conventionBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetConvention(index == 0 ? LevelConvention::S21 : LevelConvention::LoadOverSource);
    });
    seriesBox_ = new QComboBox(bar);
    seriesBox_->setObjectName(QStringLiteral("StandardSeries"));
    seriesBox_->addItems({QStringLiteral("E12"), QStringLiteral("E24")});
    connect(seriesBox_, &QComboBox::currentIndexChanged, this, [this] {
        Recompute();
        UpdateTexts();
    });

    auto* help = new QPushButton(QStringLiteral("A&iuto"), bar);
    help->setObjectName(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [this] {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Analisi: comandi"),
                                    kHelp, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    });

    auto* reset = new QPushButton(QStringLiteral("&Vista iniziale"), bar);
    reset->setObjectName(QStringLiteral("ResetView"));
    reset->setToolTip(QStringLiteral("Torna alla vista iniziale (Ctrl+0)"));
    connect(reset, &QPushButton::clicked, this, &AnalysisWindow::ResetView);
    auto* resetKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this);
    connect(resetKey, &QShortcut::activated, reset, &QPushButton::click);

    exportButton_ = new QPushButton(QStringLiteral("&Esporta"), bar);
    exportButton_->setObjectName(QStringLiteral("Export"));
    exportButton_->setEnabled(false); // until there is a design to export
    auto* menu = new QMenu(exportButton_);
    for (const ExportKind kind :
         {ExportKind::Png, ExportKind::Svg, ExportKind::Pdf, ExportKind::Csv,
          ExportKind::CsvItalianExcel, ExportKind::SpiceComputed, ExportKind::SpiceStandard}) {
        menu->addAction(QString::fromUtf8(FormatOf(kind).menuText), this,
                        [this, kind] { ChooseAndExport(kind); });
    }
    exportButton_->setMenu(menu);

    const auto labelFor = [bar](const char* text, QWidget* buddy) {
        auto* label = new QLabel(QString::fromUtf8(text), bar);
        label->setBuddy(buddy);
        return label;
    };
    // Two rows, so that the window fits a small screen.
    auto* scales = new QHBoxLayout;
    scales->addWidget(labelFor("Scala delle &frequenze:", scale_));
    scales->addWidget(scale_);
    scales->addSpacing(12);
    scales->addWidget(labelFor("&Livello:", conventionBox_));
    scales->addWidget(conventionBox_);
    scales->addStretch(1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(labelFor("Valori s&tandard:", seriesBox_));
    actions->addWidget(seriesBox_);
    actions->addSpacing(12);
    actions->addWidget(reset);
    actions->addWidget(help);
    actions->addStretch(1);
    actions->addWidget(exportButton_);
    rows->addLayout(scales);
    rows->addLayout(actions);
    return bar;
}

QWidget* AnalysisWindow::BuildSidePanel() {
    auto* panel = new QWidget;
    panelLayout_ = new QBoxLayout(QBoxLayout::TopToBottom, panel);
    panelLayout_->setContentsMargins(0, 0, 0, 0);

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

    help_ = new QLabel(kHelp, panel);
    help_->setWordWrap(true);
    QLabel* help = help_;

    for (QWidget* part : {static_cast<QWidget*>(figures), static_cast<QWidget*>(standard),
                          static_cast<QWidget*>(help)}) {
        panelLayout_->addWidget(part, 0, Qt::AlignTop);
    }

    // On a small screen the panel scrolls rather than pushing the window off it.
    sidePanel_ = new QScrollArea(this);
    sidePanel_->setObjectName(QStringLiteral("SidePanel"));
    sidePanel_->setWidget(panel);
    sidePanel_->setWidgetResizable(true);
    sidePanel_->setFrameShape(QFrame::NoFrame);
    ArrangeSidePanel(false);
    return sidePanel_;
}

void AnalysisWindow::ArrangeSidePanel(bool below) {
    constexpr int kBesideWidth = 270;
    const int belowHeight = std::clamp(height() / 5, 40, 150);
    middle_->setDirection(below ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    panelLayout_->setDirection(below ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    sidePanel_->setHorizontalScrollBarPolicy(below ? Qt::ScrollBarAsNeeded
                                                   : Qt::ScrollBarAlwaysOff);
    sidePanel_->setVerticalScrollBarPolicy(below ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAsNeeded);
    sidePanel_->setMinimumSize(below ? QSize(0, 40) : QSize(kBesideWidth, 0));
    sidePanel_->setMaximumSize(below ? QSize(QWIDGETSIZE_MAX, belowHeight)
                                     : QSize(kBesideWidth, QWIDGETSIZE_MAX));
    // Below the plot the strip holds the figures; the help stays behind "Aiuto".
    help_->setVisible(!below);
    keyFigures_->setWordWrap(!below);
}

void AnalysisWindow::AddShortcuts() {
    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, &QWidget::close);
    }
    auto* toPlot = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_G), this);
    connect(toPlot, &QShortcut::activated, plot_, [this] {
        if (pages_->currentWidget() == ladder_) {
            ladder_->FocusPlot();
        } else {
            plot_->setFocus();
        }
    });
}

void AnalysisWindow::ShowLadder(const LadderAnalysisDesign& design) {
    ladder_->SetDesign(design);
    pages_->setCurrentWidget(ladder_);
}

void AnalysisWindow::DrawAhead() {
    if (!testAttribute(Qt::WA_WState_Created)) {
        create(); // unlike winId(), makes no native windows of the main window's widgets
    }
    // The layouts settle at this size, the plot draws its curves into its buffer, the texts are
    // laid out and the style's pictures loaded. The picture itself is not needed.
    grab();
}

void AnalysisWindow::PlaceUnshown(QPoint frameTopLeft, QSize size) {
    resize(size);
    if (pos() == frameTopLeft) {
        return;
    }
    // Made on the window system, the window would be moved by its inside, whose offset from the
    // frame it learns only once it shows: it is made again when it shows, as one never made,
    // whose frame the window manager puts where asked.
    if (testAttribute(Qt::WA_WState_Created)) {
        destroy();
    }
    move(frameTopLeft);
}

void AnalysisWindow::AddExtraActions(const QList<QAction*>& actions) {
    auto* corner = new QWidget(pages_);
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 2);
    for (QAction* action : actions) {
        addAction(action); // its shortcut works here too
        auto* button = new QToolButton(corner);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(button);
    }
    pages_->setCornerWidget(corner, Qt::TopRightCorner);
}

void AnalysisWindow::SetDesign(const AnalysisDesign& design) {
    pages_->setCurrentIndex(0);
    design_ = design;
    markers_ = {};
    exportButton_->setEnabled(true);
    SetTitle(QString::fromStdString(DesignTitle(design)));
    ResetView();
    UpdateTexts();
}

void AnalysisWindow::ResetView() {
    const FrequencyRange range = design_ ? InitialRange(design_->Fo) : InitialRange(0);
    SetRange(plot_->xAxis, range.low, range.high);
    levelSetByUser_ = false;
    Recompute();
    FitSideAxes(true);
    refresh_->Request();
}

QString AnalysisWindow::Export(ExportKind kind, const QString& path) {
    if (!design_) {
        return kHint;
    }
    QByteArray bytes;
    if (const QString failure = ExportBytes(kind, bytes); !failure.isEmpty()) {
        return failure;
    }
    const auto failure =
        WriteFileWhole(QFile::encodeName(path).toStdString(),
                       std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return failure ? QString::fromStdString(*failure) : QString();
}

QString AnalysisWindow::ExportBytes(ExportKind kind, QByteArray& bytes) {
    switch (kind) {
    case ExportKind::Png:
    case ExportKind::Svg:
    case ExportKind::Pdf:
        return PictureBytes(kind, bytes);
    case ExportKind::Csv:
    case ExportKind::CsvItalianExcel:
        bytes = QByteArray::fromStdString(
            CurvesCsv(curves_, VisibleCurves(),
                      kind == ExportKind::Csv ? CsvStyle::Scripts : CsvStyle::ItalianExcel));
        return {};
    case ExportKind::SpiceComputed:
    case ExportKind::SpiceStandard:
        break;
    }
    const QCPRange view = plot_->xAxis->range();
    const NetlistExport netlist = DesignNetlist(
        *design_, kind == ExportKind::SpiceStandard ? std::optional(series()) : std::nullopt,
        {view.lower, view.upper}, logarithmic(), convention());
    if (!netlist.text) {
        return QString::fromStdString(netlist.failure);
    }
    bytes = QByteArray::fromStdString(*netlist.text);
    return {};
}

QString AnalysisWindow::PictureBytes(ExportKind kind, QByteArray& bytes) {
    const SheetTexts texts{QString::fromStdString(DesignTitle(*design_)),
                           QString::fromStdString(SheetSideText(*design_, series(), convention(),
                                                                markers_[0], markers_[1]))};
    // The sheet carries the title itself; the tracer belongs to the screen.
    const QString title = title_->text();
    const bool tracer = tracerLine_->visible();
    title_->setText(QString());
    tracerLine_->setVisible(false);
    const QString failure = DrawSheet(kind, plot_, texts, bytes);
    title_->setText(title);
    tracerLine_->setVisible(tracer);
    refresh_->Request(); // the layout as the screen has it again
    return failure;
}

void AnalysisWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A narrow window gives the plot its whole width and the panel a strip below it, no more
    // than a fifth of the window's height.
    ArrangeSidePanel(width() < kPanelBesideFrom);
}

void AnalysisWindow::PlotResized() {
    // As many legend entries to a row as fit side by side, each column as wide as its widest.
    const QFontMetrics metrics(plot_->legend->font());
    const auto fits = [&](int perRow) {
        int width = 0;
        for (int column = 0; column < perRow; ++column) {
            int widest = 0;
            for (std::size_t c = static_cast<std::size_t>(column); c < kCurveCount;
                 c += static_cast<std::size_t>(perRow)) {
                widest = std::max(widest, metrics.horizontalAdvance(graphs_[c]->name()));
            }
            width += widest + plot_->legend->iconSize().width() + kLegendEntryRoom;
        }
        return width <= plot_->width();
    };
    const int perRow = fits(3) ? 3 : fits(2) ? 2 : 1;
    if (plot_->legend->wrap() != perRow) {
        plot_->legend->setWrap(perRow);
        plot_->legend->setFillOrder(QCPLayoutGrid::foColumnsFirst, true);
    }
    SetTitle(titleText_);
    // The plot's resolution follows its width; the plot replots itself right after, at its new
    // size.
    UpdateCurves();
}

void AnalysisWindow::SetTitle(const QString& text) {
    titleText_ = text;
    title_->setText(
        WrappedToWidth(text, QFontMetrics(title_->font()), plot_->width() - 2 * kTitleMargin));
}

bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != plot_) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Resize:
        // On its page the plot may get its size after the window does: legend, title and
        // resolution follow it.
        PlotResized();
        break;
    case QEvent::Leave:
        if (tracerLine_->visible()) {
            tracerLine_->setVisible(false);
            tracer_->setText(kNoTracer);
            refresh_->Request(QCustomPlot::rpQueuedReplot);
        }
        break;
    case QEvent::Wheel: {
        // The wheel zooms the frequencies; with Ctrl the level, which the user then owns.
        const bool level = static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier;
        plot_->axisRect()->setRangeZoom(level ? Qt::Vertical : Qt::Horizontal);
        break;
    }
    case QEvent::KeyPress:
        return MoveMarkerByKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return DragLevelAxis(event);
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool AnalysisWindow::DragLevelAxis(QEvent* event) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        const QRect rect = plot_->axisRect()->rect();
        const bool onAxis = mouse->button() == Qt::LeftButton && at.x() < rect.left() &&
                            at.y() >= rect.top() && at.y() <= rect.bottom();
        if (!onAxis) {
            return false;
        }
        levelDragFrom_ = at.y();
        levelDragAt_ = plot_->yAxis->pixelToCoord(at.y());
        levelDragLow_ = plot_->yAxis->range().lower;
        levelDragHigh_ = plot_->yAxis->range().upper;
        return true;
    }
    if (!levelDragFrom_) {
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        levelDragFrom_.reset();
        return true;
    }
    // Up zooms in, down out, about the level under the press.
    const double factor = std::exp((at.y() - *levelDragFrom_) / kLevelDragPixels);
    plot_->yAxis->setRange(levelDragAt_ + (levelDragLow_ - levelDragAt_) * factor,
                           levelDragAt_ + (levelDragHigh_ - levelDragAt_) * factor);
    refresh_->Request(QCustomPlot::rpQueuedReplot);
    return true;
}

bool AnalysisWindow::CurveVisible(Curve curve) const {
    return Graph(curve)->visible();
}

void AnalysisWindow::SetLogarithmic(bool logarithmic) {
    QCPAxis* axis = plot_->xAxis;
    axis->setScaleType(logarithmic ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (logarithmic) {
        axis->setTicker(QSharedPointer<SiLogAxisTicker>::create(QStringLiteral("Hz")));
        // A logarithmic axis holds no frequency at or below 0 Hz.
        for (std::optional<double>& marker : markers_) {
            if (marker && !(*marker > 0)) {
                marker.reset();
            }
        }
    } else {
        axis->setTicker(QSharedPointer<SiAxisTicker>::create(QStringLiteral("Hz")));
    }
    if (logarithmic && axis->range().lower <= 0) {
        ResetView();
    } else {
        FrequencyViewChanged({});
        refresh_->Request(QCustomPlot::rpQueuedReplot);
    }
}

void AnalysisWindow::SetConvention(LevelConvention convention) {
    // A view the user set keeps showing the same stretch of the curves.
    if (levelSetByUser_) {
        const double shift =
            LevelOffsetDb(convention) - LevelOffsetDb(convention == LevelConvention::S21
                                                          ? LevelConvention::LoadOverSource
                                                          : LevelConvention::S21);
        const QCPRange level = plot_->yAxis->range();
        SetRange(plot_->yAxis, level.lower + shift, level.upper + shift);
    }
    Recompute();
    UpdateTexts();
}

void AnalysisWindow::FrequencyViewChanged(const QCPRange& before) {
    QCPAxis* axis = plot_->xAxis;
    const FrequencyRange bounds = FrequencyBounds(design_ ? design_->Fo : 0, logarithmic());
    const FrequencyRange view =
        ClampFrequencyView({axis->range().lower, axis->range().upper}, bounds, logarithmic());
    if (view.low != axis->range().lower || view.high != axis->range().upper) {
        SetRange(axis, view.low, view.high);
    }
    // A wheel step against a bound moves nothing: nothing to compute.
    if (view.low == before.lower && view.high == before.upper) {
        return;
    }
    // The wheel and the drag replot once they have moved the view.
    UpdateCurves();
}

void AnalysisWindow::LevelViewChanged() {
    const QCPRange range = plot_->yAxis->range();
    const AxisSpan view = ClampLevelView({range.lower, range.upper});
    if (view.low != range.lower || view.high != range.upper) {
        SetRange(plot_->yAxis, view.low, view.high);
    }
    levelSetByUser_ = true;
}

void AnalysisWindow::Recompute() {
    UpdateCurves();
    refresh_->Request(QCustomPlot::rpQueuedReplot);
}

void AnalysisWindow::UpdateCurves() {
    if (!design_) {
        curves_ = CurveSet{};
        curves_.series = series();
        curves_.convention = convention();
        for (QCPGraph* graph : graphs_) {
            graph->data()->clear();
        }
    } else {
        const QCPRange view = plot_->xAxis->range();
        // One point per device pixel column of the whole plot is more than the axis rectangle
        // needs.
        const int points =
            static_cast<int>(std::ceil(std::max(plot_->width(), 2) * devicePixelRatioF())) + 1;
        curves_ = ComputeCurves(*design_, series(), convention(),
                                FrequencyGrid(view.lower, view.upper, points, logarithmic()));
        const QVector<double> f = ToQVector(curves_.f);
        for (std::size_t c = 0; c < kCurveCount; ++c) {
            graphs_[c]->setData(f, ToQVector(curves_.values[c]), true);
        }
    }
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        graphs_[c]->setName(QString::fromStdString(CurveName(static_cast<Curve>(c), curves_)));
    }
    plot_->yAxis->setLabel(QStringLiteral("Livello ") +
                           QString::fromStdString(ConventionShortName(convention())) +
                           QStringLiteral(" (dB)"));
    // As many frequency labels as fit side by side, and value labels one above the other with
    // a line's room between them.
    const int labelWidth = plot_->fontMetrics().averageCharWidth() * kFrequencyLabelChars;
    plot_->xAxis->ticker()->setTickCount(
        std::max(2, plot_->axisRect()->width() / std::max(labelWidth, 1)));
    const int valueLabels = std::clamp(
        plot_->axisRect()->height() / std::max(2 * plot_->fontMetrics().height(), 1), 2, 8);
    for (QCPAxis* axis : {plot_->yAxis, phaseAxis_, delayAxis_}) {
        axis->ticker()->setTickCount(valueLabels);
    }
    if (!levelSetByUser_) {
        FitLevelAxis();
    }
    FitSideAxes(false);
    UpdateMarkers();
}

void AnalysisWindow::FitLevelAxis() {
    std::vector<Curve> shown;
    for (const Curve curve : {Curve::RealLevel, Curve::ClassicLevel, Curve::StandardLevel}) {
        if (CurveVisible(curve)) {
            shown.push_back(curve);
        }
    }
    if (const auto levels = CurvesSpan(curves_, shown, 10, kLevelBounds.low)) {
        const AxisSpan view = ClampLevelView(*levels);
        SetRange(plot_->yAxis, view.low, view.high);
    }
}

void AnalysisWindow::FitSideAxes(bool refit) {
    const auto fit = [refit](QCPAxis* axis, const std::optional<AxisSpan>& span) {
        if (!span) {
            return;
        }
        const QCPRange now = axis->range();
        if (refit) {
            SetRange(axis, span->low, span->high);
        } else if (span->low < now.lower || span->high > now.upper) {
            SetRange(axis, std::min(span->low, now.lower), std::max(span->high, now.upper));
        }
    };
    fit(phaseAxis_, CurvesSpan(curves_, {Curve::RealPhase, Curve::ClassicPhase}, 45, -1e9));
    fit(delayAxis_, CurvesSpan(curves_, {Curve::RealDelay}, 0, 0));
}

void AnalysisWindow::UpdateTexts() {
    if (!design_) {
        SetTitle(kHint);
        keyFigures_->clear();
        standardValues_->clear();
        tracer_->setText(kNoTracer);
    } else {
        keyFigures_->setText(QString::fromStdString(KeyFiguresText(*design_, convention())));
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
    if (!levelSetByUser_) {
        FitLevelAxis();
    }
    refresh_->Request();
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
        tracer_->setText(QStringLiteral("Cursore: ") +
                         QString::fromStdString(PointReadout(curves_, index, VisibleCurves())));
    }
    refresh_->Request(QCustomPlot::rpQueuedReplot);
}

void AnalysisWindow::PlaceMarker(QMouseEvent* event) {
    const auto which = design_ ? ClickedMarker(*plot_, pressAt_, *event) : std::nullopt;
    if (!which) {
        return;
    }
    markers_[*which] = plot_->xAxis->pixelToCoord(event->pos().x());
    UpdateMarkers();
    refresh_->Request();
}

bool AnalysisWindow::MoveMarkerByKey(const QKeyEvent* key) {
    if (!design_ || !StepMarkerByKey(markers_, *key, *plot_->xAxis, logarithmic())) {
        return false;
    }
    UpdateMarkers();
    refresh_->Request();
    return true;
}

void AnalysisWindow::UpdateMarkers() {
    std::array<std::optional<MarkerReading>, 2> readings;
    for (std::size_t i = 0; i < markers_.size(); ++i) {
        const bool shown = design_ && markers_[i];
        markerLines_[i]->setVisible(shown);
        markerLabels_[i]->setVisible(shown);
        if (shown) {
            readings[i] = ReadMarker(*design_, *markers_[i], convention());
            markerLines_[i]->point1->setCoords(*markers_[i], 0);
            markerLines_[i]->point2->setCoords(*markers_[i], 1);
            markerLabels_[i]->position->setCoords(*markers_[i], 0);
        }
    }
    markerText_->setText(
        design_ ? QString::fromStdString(MarkersText(readings[0], readings[1], convention()))
                : QString());
}

void AnalysisWindow::ChooseAndExport(ExportKind kind) {
    const ExportFormat format = FormatOf(kind);
    ChooseAndWriteFile(this, QStringLiteral("analisi.") + QString::fromUtf8(format.suffix),
                       QString::fromUtf8(format.filter), lastFolder_,
                       [this, kind](const QString& path) { return Export(kind, path); });
}

bool AnalysisWindow::logarithmic() const {
    return plot_->xAxis->scaleType() == QCPAxis::stLogarithmic;
}

ESeries AnalysisWindow::series() const {
    return seriesBox_ != nullptr && seriesBox_->currentIndex() == 1 ? ESeries::E24 : ESeries::E12;
}

LevelConvention AnalysisWindow::convention() const {
    return conventionBox_ != nullptr && conventionBox_->currentIndex() == 1
               ? LevelConvention::LoadOverSource
               : LevelConvention::S21;
}

CurveMask AnalysisWindow::VisibleCurves() const {
    CurveMask visible{};
    for (std::size_t c = 0; c < kCurveCount; ++c) {
        visible[c] = graphs_[c]->visible();
    }
    return visible;
}

} // namespace lchp
