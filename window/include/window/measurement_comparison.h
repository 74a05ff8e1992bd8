#pragma once

#include "diagnosis/as_built_fit.h"
#include "diagnosis/measurement_overlay.h"
#include "filter/engineering.h"
#include "filter/ladder_network.h"
#include "touchstone/touchstone_writer.h"
#include "window/diagnosis_view.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QCPGraph;
class QCustomPlot;
class QWidget;

namespace lchp {

// "Confronta con misura…": a Touchstone file measured on the built ladder, drawn over the
// design's curves on plot (S21 and S11 as measured, and as the fitted circuit gives them), the
// differences at the tracer, and the diagnosis of the parts in a window of its own.
class MeasurementComparison final : public QObject {
    Q_OBJECT

public:
    // dialogParent: where the file dialog, the progress and the diagnosis window belong.
    MeasurementComparison(QCustomPlot* plot, QWidget* dialogParent);

    // The design a measurement is compared with and fitted to: its ladder, its cut-off (Hz)
    // and the series its parts are bought from. A measurement of another design is dropped.
    void SetDesign(const LadderNetwork& network, double cutoffHz, ESeries series);
    // Asks for a file and opens it; a file that cannot be used is explained in a message box.
    void ChooseFile();
    // Reads the file, fits the design to it and shows both; an empty text on success, otherwise
    // the Italian message that names the cause (and whatever was shown stays).
    QString OpenFile(const QString& path);
    // The tracer's text at f (Hz) on the given axis: what was measured there and how far it is
    // from the design; empty without a measurement.
    QString ReadoutAt(double f, bool logarithmic) const;
    // The measured change of S21 from M1 at first to M2 at second (Hz), each taken at its nearest
    // measured frequency: "misura: ΔdB S21 = ..."; empty without a measurement.
    QString MarkersDifferenceAt(double first, double second, bool logarithmic) const;

    const std::optional<FitReport>& Report() const { return report_; }
    DiagnosisView* View() const { return view_; }

signals:
    // A measurement has been read and drawn: read-outs taken from it are due again.
    void MeasurementShown();

private:
    void ShowOverlay();
    QCPGraph* AddGraph(const QString& name, const QColor& colour, Qt::PenStyle style);

    QCustomPlot* plot_;
    QWidget* dialogParent_;
    QPointer<DiagnosisView> view_;
    std::optional<LadderNetwork> design_;
    double cutoffHz_ = 0;
    ESeries series_ = ESeries::E24;
    std::optional<TwoPortData> measurement_;
    std::optional<FitReport> report_;
    MeasurementOverlay overlay_;
    QString lastFolder_;
    QCPGraph* measuredS21_ = nullptr;
    QCPGraph* measuredS11_ = nullptr;
    QCPGraph* fittedS21_ = nullptr;
    QCPGraph* fittedS11_ = nullptr;
};

} // namespace lchp
