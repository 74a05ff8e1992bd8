#include "window/measurement_comparison.h"

#include "diagnosis/diagnosis_table.h"
#include "touchstone/touchstone_reader.h"
#include "window/diagnosis_view.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QStandardPaths>
#include <qcustomplot.h>
#include <string_view>

namespace lchp {

namespace {

const QString kTitle = QStringLiteral("Confronta con misura");
// Far beyond any analyser's file (a million frequencies take about 200 MB only in RI with every
// digit): a larger file is not read into memory.
constexpr qint64 kLargestFile = 256LL * 1024 * 1024;

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

QVector<double> ToQVector(const std::vector<double>& values) {
    return {values.begin(), values.end()};
}

} // namespace

MeasurementComparison::MeasurementComparison(QCustomPlot* plot, QWidget* dialogParent)
    : QObject(dialogParent), plot_(plot), dialogParent_(dialogParent),
      lastFolder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) {}

void MeasurementComparison::SetDesign(const LadderNetwork& network, double cutoffHz,
                                      ESeries series) {
    design_ = network;
    cutoffHz_ = cutoffHz;
    series_ = series;
    measurement_.reset();
    report_.reset();
    overlay_ = {};
    for (QCPGraph** graph : {&measuredS21_, &measuredS11_, &fittedS21_, &fittedS11_}) {
        if (*graph != nullptr) {
            plot_->removeGraph(*graph);
            *graph = nullptr;
        }
    }
    if (view_) {
        view_->hide();
    }
}

void MeasurementComparison::ChooseFile() {
    if (!design_) {
        QMessageBox::information(dialogParent_, kTitle,
                                 QStringLiteral("Nessun progetto da confrontare: premere "
                                                "«Analizza» nella finestra Progetto."));
        return;
    }
    QFileDialog dialog(dialogParent_, kTitle, lastFolder_,
                       QStringLiteral("File Touchstone (*.s2p *.S2P *.ts);;Tutti i file (*)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder_ = QFileInfo(path).absolutePath();
    const QString problem = OpenFile(path);
    if (!problem.isEmpty()) {
        QMessageBox::warning(dialogParent_, kTitle, problem);
    }
}

QString MeasurementComparison::OpenFile(const QString& path) {
    if (!design_) {
        return QStringLiteral("Nessun progetto da confrontare: premere «Analizza» nella finestra "
                              "Progetto.");
    }
    const QString name = QFileInfo(path).fileName();
    const QString quoted = QStringLiteral("«") + name + QStringLiteral("»");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("Impossibile aprire ") + quoted + QStringLiteral(": ") +
               file.errorString() + QLatin1Char('.');
    }
    if (file.size() > kLargestFile) {
        return quoted + QStringLiteral(" è troppo grande per un file Touchstone (oltre 256 MB).");
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return QStringLiteral("Impossibile leggere ") + quoted + QStringLiteral(": ") +
               file.errorString() + QLatin1Char('.');
    }
    const TouchstoneReading reading =
        ReadTouchstone(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       name.toStdString());
    if (!reading.data) {
        return quoted + QStringLiteral(" non si può usare. ") + Qs(reading.problem);
    }

    const FitOptions options;
    QProgressDialog progress(QStringLiteral("Ricerca dei valori montati…"),
                             QStringLiteral("Annulla"), 0, options.maxIterations, dialogParent_);
    progress.setWindowTitle(kTitle);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    FitReport report =
        FitAsBuilt(*design_, cutoffHz_, *reading.data, options, [&progress](int step, double) {
            progress.setValue(step);
            return !progress.wasCanceled();
        });
    progress.reset();
    if (report.outcome == FitOutcome::Refused) {
        return quoted + QStringLiteral(": ") + Qs(report.problem);
    }
    measurement_ = *reading.data;
    report_ = std::move(report);
    overlay_ = OverlayOf(*measurement_, *design_, report_->fitted);
    ShowOverlay();
    emit MeasurementShown();

    const Tolerances tolerances;
    const std::vector<DiagnosisRow> rows =
        DiagnosisTable(*report_, tolerances, PartSeries{series_, series_});
    if (!view_) {
        view_ = new DiagnosisView(dialogParent_);
    }
    view_->Show(name, *report_, rows,
                QStringLiteral("Tolleranze: induttori ±%1 %, condensatori ±%2 %; serie %3.")
                    .arg(tolerances.inductorPercent)
                    .arg(tolerances.capacitorPercent)
                    .arg(Qs(std::string(ESeriesName(series_)))));
    view_->show();
    view_->raise();
    return {};
}

QCPGraph* MeasurementComparison::AddGraph(const QString& name, const QColor& colour,
                                          Qt::PenStyle style) {
    QCPGraph* graph = plot_->addGraph(plot_->xAxis, plot_->yAxis);
    graph->setName(name);
    graph->setPen(QPen(colour, 1.5, style));
    return graph;
}

void MeasurementComparison::ShowOverlay() {
    if (measuredS21_ == nullptr) {
        measuredS21_ =
            AddGraph(QStringLiteral("S21 misurato (dB)"), QColor(0, 20, 90), Qt::SolidLine);
        measuredS11_ =
            AddGraph(QStringLiteral("S11 misurato (dB)"), QColor(140, 60, 0), Qt::SolidLine);
        for (QCPGraph* graph : {measuredS21_, measuredS11_}) {
            graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 3));
        }
        fittedS21_ = AddGraph(QStringLiteral("S21 dai valori trovati (dB)"), QColor(0, 160, 200),
                              Qt::DashLine);
        fittedS11_ = AddGraph(QStringLiteral("S11 dai valori trovati (dB)"), QColor(230, 170, 0),
                              Qt::DashLine);
    }
    const QVector<double> f = ToQVector(overlay_.f);
    measuredS21_->setData(f, ToQVector(overlay_.measuredS21Db), true);
    measuredS11_->setData(f, ToQVector(overlay_.measuredS11Db), true);
    fittedS21_->setData(f, ToQVector(overlay_.fittedS21Db), true);
    fittedS11_->setData(f, ToQVector(overlay_.fittedS11Db), true);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

QString MeasurementComparison::ReadoutAt(double f, bool logarithmic) const {
    return Qs(MeasurementReadout(overlay_, NearestMeasured(overlay_, f, logarithmic)));
}

QString MeasurementComparison::MarkersDifferenceAt(double first, double second,
                                                   bool logarithmic) const {
    return Qs(MeasuredMarkersDifference(overlay_, NearestMeasured(overlay_, first, logarithmic),
                                        NearestMeasured(overlay_, second, logarithmic)));
}

} // namespace lchp
