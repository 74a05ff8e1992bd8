#pragma once

#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "analysis/analysis_text.h"
#include "analysis/level_convention.h"
#include "window/windows_module.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCPAxis;
class QCPRange;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QCPTextElement;
class QBoxLayout;
class QComboBox;
class QScrollArea;
class QCustomPlot;
class QKeyEvent;
class QLabel;
class QPushButton;
class QMouseEvent;
class QResizeEvent;
class QAction;
class QTabWidget;

namespace lchp {

class PlotRefresh;

// Kept out of the main window's includes, which need nothing of the synthesis.
struct LadderAnalysisDesign;

class LadderAnalysisView;

// What the analysis window writes on request.
enum class ExportKind {
    Png,
    Svg,
    Pdf,
    Csv,             // for scripts: comma, decimal point
    CsvItalianExcel, // semicolon, decimal comma
    SpiceComputed,
    SpiceStandard,
};

// "Analisi": the real circuit of the design beside the classic curves, on a zoomable plot with a
// tracer, two markers and the key figures, and the take-away files. It follows the design that
// SetDesign hands it; before the first one it shows an empty plot and a hint.
class AnalysisWindow final : public QWidget, public AnalysisWindowHandle {
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget* parent = nullptr);

    QWidget* Window() override { return this; }
    void SetDesign(const AnalysisDesign& design) override;
    // Shows a ladder designed in "Progetto" on its own page, with its requirements as a mask.
    void ShowLadder(const LadderAnalysisDesign& design) override;
    // Actions of the main window offered here as buttons beside the pages, shortcuts included.
    void AddExtraActions(const QList<QAction*>& actions) override;
    // The view the design opened with: Fo / 10 to 10 Fo, the level axis fitted to the curves.
    void ResetView();
    void DrawAhead() override;
    void PlaceUnshown(QPoint frameTopLeft, QSize size) override;

    // Writes kind to path whole or not at all (a new file beside it, every byte checked, then
    // renamed over it); an empty text on success, otherwise the message the user is shown, which
    // names the cause, and path is as it was.
    QString Export(ExportKind kind, const QString& path);

    // The curves as plotted now, at the plot's resolution.
    const CurveSet& Curves() const { return curves_; }
    bool CurveVisible(Curve curve) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The plot's size, wheel, level-axis drag, pointer leaving and marker keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildPlot();
    void BuildAxes();
    void BuildTitleAndLegend();
    void BuildCurves();
    void BuildLines(); // the tracer's and the markers'
    void ConnectPlot();
    QWidget* BuildToolbar();
    QWidget* BuildSidePanel();
    // The panel beside the plot, its parts in a column, or below it, its parts in a row.
    void ArrangeSidePanel(bool below);
    // Legend columns, title lines and the curves' resolution follow the plot's width.
    void PlotResized();
    void AddShortcuts();
    QCPAxis* ValueAxisOf(Curve curve) const;
    QCPGraph* Graph(Curve curve) const;

    void SetLogarithmic(bool logarithmic);
    void SetConvention(LevelConvention convention);
    // The frequency view moved inside what can be shown, then the curves for it unless it is the
    // view before.
    void FrequencyViewChanged(const QCPRange& before);
    // A level view the user set by Ctrl+wheel, a drag on its axis or a vertical pan.
    void LevelViewChanged();
    // The curves for the view, names, axis fits and markers; Recompute replots them as well.
    void UpdateCurves();
    void Recompute();
    void FitLevelAxis();
    // The phase and delay axes fitted to their curves (refit) or only widened to keep them in.
    void FitSideAxes(bool refit);
    void UpdateTexts();
    // The plot's title, its lines broken to the plot's width.
    void SetTitle(const QString& text);
    void ToggleCurve(QCPGraph* graph);
    void ShowTracer(QMouseEvent* event);
    void PlaceMarker(QMouseEvent* event);
    // Arrow keys move M1, with Shift M2; true when the key was one of them.
    bool MoveMarkerByKey(const QKeyEvent* key);
    void UpdateMarkers();
    // The level-axis drag: a press on the axis starts it, moving up zooms in about the press.
    bool DragLevelAxis(QEvent* event);
    void ChooseAndExport(ExportKind kind);
    // The bytes of kind, or the message why there are none.
    QString ExportBytes(ExportKind kind, QByteArray& bytes);
    // The sheet of a picture: title, plot, key figures and component values beside it.
    QString PictureBytes(ExportKind kind, QByteArray& bytes);

    bool logarithmic() const;
    ESeries series() const;
    LevelConvention convention() const;
    CurveMask VisibleCurves() const;

    std::optional<AnalysisDesign> design_;
    CurveSet curves_;
    std::array<std::optional<double>, 2> markers_; // Hz
    QPoint pressAt_;
    bool levelSetByUser_ = false;
    std::optional<double> levelDragFrom_; // pixel row of a level-axis drag
    double levelDragAt_ = 0;              // dB under the press
    double levelDragLow_ = 0;
    double levelDragHigh_ = 0;
    QString lastFolder_;
    QString titleText_; // the title before it is broken to the plot's width

    QTabWidget* pages_ = nullptr;
    LadderAnalysisView* ladder_ = nullptr;
    QCustomPlot* plot_ = nullptr;
    PlotRefresh* refresh_ = nullptr;
    QCPAxis* phaseAxis_ = nullptr;
    QCPAxis* delayAxis_ = nullptr;
    QCPTextElement* title_ = nullptr;
    std::array<QCPGraph*, kCurveCount> graphs_{};
    QCPItemStraightLine* tracerLine_ = nullptr;
    std::array<QCPItemStraightLine*, 2> markerLines_{};
    std::array<QCPItemText*, 2> markerLabels_{};
    QPushButton* exportButton_ = nullptr;
    QComboBox* scale_ = nullptr;
    QComboBox* conventionBox_ = nullptr;
    QComboBox* seriesBox_ = nullptr;
    QLabel* tracer_ = nullptr;
    QLabel* markerText_ = nullptr;
    QLabel* keyFigures_ = nullptr;
    QLabel* standardValues_ = nullptr;
    QBoxLayout* middle_ = nullptr;      // the plot and the panel
    QBoxLayout* panelLayout_ = nullptr; // the panel's parts
    QScrollArea* sidePanel_ = nullptr;
    QLabel* help_ = nullptr; // the panel's list of commands
};

} // namespace lchp
