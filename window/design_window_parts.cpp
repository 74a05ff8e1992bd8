// The window "Progetto"'s real parts: the losses in its figures, the yield run, and the report
// and bill of materials among its exports.

#include "analysis/file_write.h"
#include "report/bill_of_materials.h"
#include "report/report_content.h"
#include "tolerance/yield_mask.h"
#include "window/design_file_actions.h"
#include "window/design_window.h"
#include "window/export_dialog.h"
#include "window/real_parts_panel.h"
#include "window/report_page.h"
#include "window/yield_run_panel.h"

#include <QDate>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <string>

#ifndef LCHP_VERSION
#error "LCHP_VERSION, the program's version, comes from the build"
#endif

namespace lchp {

namespace {

// The frequencies a yield run checks the mask and keeps the envelope at.
constexpr std::size_t kYieldFrequencies = 500;

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

const QString kNoDesign = QStringLiteral(
    "Nessun progetto da esportare: correggere i campi segnati. Nessun file è stato scritto.");

} // namespace

LadderNetwork DesignWindow::RealNetwork() const {
    const auto& settings = parts_->Settings();
    return settings ? WithLosses(design_->network, settings->losses) : design_->network;
}

void DesignWindow::AddRealPartsFigures() {
    const auto& settings = parts_->Settings();
    if (!design_ || !request_ || !settings) {
        return;
    }
    auto* heading = new QLabel(QStringLiteral("<b>Con le perdite dei componenti e i valori "
                                              "standard</b>"),
                               figures_);
    heading->setWordWrap(true);
    figuresLayout_->addRow(heading);
    // One line each across the group: the names are long, and a wrapped name in the label
    // column is given the height of one line.
    for (const ReportLine& line :
         RealPartsFigureLines(RealNetwork(), settings->series, request_->cutoffHz)) {
        auto* figure = new QLabel(Qs(line.label + ": " + line.value), figures_);
        figure->setObjectName(QStringLiteral("RealPartsFigure"));
        figure->setTextInteractionFlags(Qt::TextSelectableByMouse);
        figure->setWordWrap(true);
        figuresLayout_->addRow(figure);
    }
}

void DesignWindow::PartsChanged() {
    yieldRun_->Forget();
    yieldRun_->SetRunnable(design_.has_value() && parts_->Settings().has_value());
}

void DesignWindow::StartYield() {
    const auto& settings = parts_->Settings();
    if (!design_ || !request_ || !settings) {
        return;
    }
    YieldJob job;
    job.request.nominal = RealNetwork();
    job.request.tolerances = settings->yield.tolerances;
    job.request.mask = MaskFor(*request_, *design_, stopBand_);
    job.request.frequencies = MaskFrequencies(job.request.mask, kYieldFrequencies);
    job.request.seed = settings->yield.seed;
    job.request.trials = settings->yield.trials;
    job.cutoffHz = request_->cutoffHz;
    yieldRun_->Start(std::move(job));
}

void DesignWindow::OpenFile(const QString& path) {
    files_->Open(path);
}

bool DesignWindow::MayClose() {
    return files_->MayClose();
}

std::optional<DesignDocument> DesignWindow::Document() const {
    const auto& settings = parts_->Settings();
    if (!design_ || !settings) {
        return std::nullopt;
    }
    const DesignFormInput input = Input();
    const auto requirements = RequirementsOf(input, ReadDesignForm(input));
    if (!requirements) {
        return std::nullopt;
    }
    DesignDocument document;
    document.requirements = *requirements;
    document.series = settings->series;
    document.losses = settings->losses;
    document.yield = settings->yield;
    const auto& outcome = yieldRun_->Outcome();
    document.computed = ComputeReference(
        document, outcome ? std::optional<double>(outcome->result.yieldPercent) : std::nullopt);
    return document;
}

QString DesignWindow::ExportReport(const QString& path) {
    const auto document = Document();
    if (!document) {
        return kNoDesign;
    }
    ReportInput input;
    input.document = *document;
    if (const auto& outcome = yieldRun_->Outcome()) {
        input.yield = outcome->result;
        input.yieldFrequencies = outcome->frequencies;
    }
    input.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString();
    input.programVersion = LCHP_VERSION;
    const auto report = BuildReport(input);
    if (!report) {
        return QStringLiteral("Il rapporto non si può comporre per questo progetto. Nessun file "
                              "è stato scritto.");
    }
    const QByteArray pdf = ReportPdf(*report, Qs(report->title));
    if (pdf.isEmpty()) {
        return QStringLiteral("Il PDF del rapporto non si è potuto generare. Nessun file è stato "
                              "scritto.");
    }
    const auto failure =
        WriteFileWhole(QFile::encodeName(path).toStdString(),
                       std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    return failure ? Qs(*failure) : QString();
}

QString DesignWindow::ExportBillOfMaterials(const QString& path, CsvDecimals style) {
    const auto& settings = parts_->Settings();
    if (!design_ || !settings) {
        return kNoDesign;
    }
    const ExportText file =
        BillOfMaterialsCsv(RealNetwork(), settings->series, settings->yield.tolerances, style);
    if (!file.content) {
        return Qs(file.reason);
    }
    const auto failure = WriteFileWhole(QFile::encodeName(path).toStdString(), *file.content);
    return failure ? Qs(*failure) : QString();
}

void DesignWindow::AddReportExports(QMenu* menu) {
    menu->addSeparator();
    menu->addAction(QStringLiteral("Rapporto PDF…"), this, [this] {
        ChooseAndWriteFile(this, QStringLiteral("rapporto.pdf"),
                           QStringLiteral("Documento PDF (*.pdf)"), lastFolder_,
                           [this](const QString& path) { return ExportReport(path); });
    });
    menu->addAction(QStringLiteral("Distinta componenti (CSV)…"), this, [this] {
        ChooseAndWriteFile(this, QStringLiteral("distinta.csv"), QStringLiteral("Dati CSV (*.csv)"),
                           lastFolder_, [this](const QString& path) {
                               return ExportBillOfMaterials(path, CsvDecimals::DecimalPoint);
                           });
    });
    menu->addAction(QStringLiteral("Distinta componenti, CSV per Excel italiano…"), this, [this] {
        ChooseAndWriteFile(this, QStringLiteral("distinta.csv"), QStringLiteral("Dati CSV (*.csv)"),
                           lastFolder_, [this](const QString& path) {
                               return ExportBillOfMaterials(path, CsvDecimals::DecimalComma);
                           });
    });
}

} // namespace lchp
