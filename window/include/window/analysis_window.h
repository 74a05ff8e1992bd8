#pragma once

#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "analysis/analysis_text.h"

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <array>
#include <optional>

class QCPAxis;
class QCPGraph;
class QCPItemStraightLine;
class QCPTextElement;
class QComboBox;
class QCustomPlot;
class QLabel;
class QPushButton;
class QIODevice;
class QMouseEvent;
class QPaintDevice;
class QResizeEvent;

namespace lchp {

// What the analysis window writes on request.
enum class ExportKind { Png, Svg, Pdf, Csv, SpiceComputed, SpiceStandard };

// "Analisi": the real circuit of the design beside the classic curves, on a zoomable plot with a
// tracer, two markers and the key figures, and the take-away files. It follows the design that
// SetDesign hands it; before the first one it shows an empty plot and a hint.
class AnalysisWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget* parent = nullptr);

    void SetDesign(const AnalysisDesign& design);
    // The view the design opened with: Fo / 10 to 10 Fo, the level axis fitted to the curves.
    void ResetView();

    // Writes kind to path (temporary file, then renamed over it); an empty text on success,
    // otherwise the message the user is shown, and nothing is left at path.
    QString Export(ExportKind kind, const QString& path);

    // The curves as plotted now, at the plot's resolution.
    const CurveSet& Curves() const { return curves_; }
    bool CurveVisible(Curve curve) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Hides the tracer when the pointer leaves the plot.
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
    QCPAxis* ValueAxisOf(Curve curve) const;
    QCPGraph* Graph(Curve curve) const;

    void SetLogarithmic(bool logarithmic);
    void Recompute();
    void FitSideAxes();
    void UpdateTexts();
    void ToggleCurve(QCPGraph* graph);
    void ShowTracer(QMouseEvent* event);
    void PlaceMarker(QMouseEvent* event);
    void UpdateMarkers();
    void ChooseAndExport(ExportKind kind);
    // The CSV or netlist text of kind; nullopt when no netlist can be written for the design.
    std::optional<QByteArray> ExportText(ExportKind kind) const;
    // The plot as a PNG, SVG or PDF picture into file; false when it could not be written.
    bool DrawPicture(ExportKind kind, QIODevice& file);
    // The plot drawn as lines and texts, not pixels; false when the device cannot be painted on.
    bool DrawVectorized(QPaintDevice* device, int width, int height);

    bool logarithmic() const;
    ESeries series() const;
    CurveMask VisibleCurves() const;

    std::optional<AnalysisDesign> design_;
    CurveSet curves_;
    std::array<std::optional<double>, 2> markers_; // Hz
    QPoint pressAt_;

    QCustomPlot* plot_ = nullptr;
    QCPAxis* phaseAxis_ = nullptr;
    QCPAxis* delayAxis_ = nullptr;
    QCPTextElement* title_ = nullptr;
    std::array<QCPGraph*, kCurveCount> graphs_{};
    QCPItemStraightLine* tracerLine_ = nullptr;
    std::array<QCPItemStraightLine*, 2> markerLines_{};
    QPushButton* exportButton_ = nullptr;
    QComboBox* scale_ = nullptr;
    QComboBox* seriesBox_ = nullptr;
    QLabel* tracer_ = nullptr;
    QLabel* markerText_ = nullptr;
    QLabel* keyFigures_ = nullptr;
    QLabel* standardValues_ = nullptr;
};

} // namespace lchp
