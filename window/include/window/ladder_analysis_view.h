#pragma once

#include "analysis/ladder_analysis.h"

#include <QWidget>
#include <array>
#include <optional>

class QCPAxis;
class QCPGraph;
class QCPItemRect;
class QCPItemStraightLine;
class QCPItemText;
class QCPTextElement;
class QComboBox;
class QCustomPlot;
class QEvent;
class QKeyEvent;
class QLabel;
class QMouseEvent;

namespace lchp {

class PlotRefresh;

class MeasurementComparison;

// The analysis of a ladder designed in "Progetto": S21, S11, the phase and group delay of S21 and
// S21 with standard values on a zoomable plot, the requirements drawn as shaded forbidden regions,
// and whether the computed circuit and the standard one meet them. Before the first design it
// shows an empty plot and a hint.
class LadderAnalysisView final : public QWidget {
    Q_OBJECT

public:
    explicit LadderAnalysisView(QWidget* parent = nullptr);

    void SetDesign(const LadderAnalysisDesign& design);
    // The view a design opens with: a tenth of the cut-off (or half the stop edge, if lower) to
    // ten times the cut-off, the level axis reaching below the stop-band limit.
    void ResetView();
    // The curves computed anew for the view at one point per device pixel, and the plot drawn at
    // once (not at the next event loop pass).
    void Redraw();

    const std::optional<LadderAnalysisDesign>& Design() const { return design_; }
    const LadderCurveSet& Curves() const { return curves_; }
    // "Confronta con misura…": the measured file over these curves and its diagnosis.
    MeasurementComparison* Comparison();
    // The plot takes the keyboard focus, where the arrow keys move the markers.
    void FocusPlot();
    void setVisible(bool visible) override;

protected:
    // The marker keys on the plot, and its resolution following its width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page's plot, panels and read-outs, made when first needed: shown, or handed a design
    // or a request. A window that opens on the other page does not pay for them.
    void Build();
    void BuildPlot();
    QWidget* BuildToolbar();
    QWidget* BuildSidePanel();
    QCPGraph* Graph(DesignCurve curve) const;
    void SetLogarithmic(bool logarithmic);
    // The curves for the view and the side axes fitted to them; the caller replots.
    void Recompute();
    void FitSideAxes();
    void PlaceMask();
    // The envelope's two shaded bands (S21, S11), empty until a design with a run is shown.
    void BuildEnvelope();
    void PlaceEnvelope();
    void ShowVerdicts();
    void ShowTracer(QMouseEvent* event);
    bool logarithmic() const;
    LadderCurveMask VisibleCurves() const;
    // M1 (left click, arrows) and M2 (right click, Shift+arrows), their lines and read-out.
    void BuildMarkers();
    void PlaceMarker(QMouseEvent* event);
    bool MoveMarkerByKey(const QKeyEvent* key);
    void ClearMarkers();
    // A logarithmic axis holds no frequency at or below 0 Hz: such markers go.
    void DropMarkersBelowZero();
    void UpdateMarkers();

    std::optional<LadderAnalysisDesign> design_;
    LadderCurveSet curves_;
    MaskVerdict verdict_;
    std::optional<MaskVerdict> standardVerdict_;

    QCustomPlot* plot_ = nullptr;
    PlotRefresh* refresh_ = nullptr;
    QCPAxis* phaseAxis_ = nullptr;
    QCPAxis* delayAxis_ = nullptr;
    QCPTextElement* title_ = nullptr;
    std::array<QCPGraph*, kLadderCurveCount> graphs_{};
    std::vector<QCPItemRect*> maskRegions_;
    // The highest level of S21 and S11 (filled down to the lowest) and the lowest.
    std::array<QCPGraph*, 2> envelopeHigh_{};
    std::array<QCPGraph*, 2> envelopeLow_{};
    QCPItemStraightLine* tracerLine_ = nullptr;
    QComboBox* scale_ = nullptr;
    QLabel* verdictText_ = nullptr;
    QLabel* standardVerdictText_ = nullptr;
    QLabel* standardValues_ = nullptr;
    QLabel* tracer_ = nullptr;
    std::array<std::optional<double>, 2> markers_; // Hz
    std::array<QCPItemStraightLine*, 2> markerLines_{};
    std::array<QCPItemText*, 2> markerLabels_{};
    QLabel* markerText_ = nullptr;
    QPoint pressAt_;
    MeasurementComparison* comparison_ = nullptr;
};

} // namespace lchp
