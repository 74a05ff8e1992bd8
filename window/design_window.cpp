#include "window/design_window.h"

#include "analysis/file_write.h"
#include "designer/design_analysis.h"
#include "designer/design_figures.h"
#include "designer/element_table.h"
#include "designer/schematic.h"
#include "filter/standard_parts.h"
#include "report/report_content.h"
#include "window/design_file_actions.h"
#include "window/export_dialog.h"
#include "window/real_parts_panel.h"
#include "window/schematic_view.h"
#include "window/yield_run_panel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace lchp {

namespace {

const QString kErrorStyle = QStringLiteral("color: #b00000;");
const QString kEchoStyle = QStringLiteral("color: #606060;");

// What each field's text is read in.
InputUnit UnitOf(RequestField field) {
    switch (field) {
    case RequestField::Ripple:
    case RequestField::StopAttenuation:
        return InputUnit::Decibel;
    case RequestField::SourceR:
    case RequestField::LoadR:
        return InputUnit::Ohm;
    case RequestField::Cutoff:
    case RequestField::StopEdge:
    case RequestField::Order:
        break;
    }
    return InputUnit::Hertz;
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Std(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace

DesignWindow::DesignWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DesignWindow"));
    setWindowTitle(QStringLiteral("Progetto"));
    lastFolder_ = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(BuildLeftColumn());
    layout->addWidget(BuildResults(), 1);
    resize(1200, 760);
    SetInput(DesignFormInput{});
    files_ = new DesignFileActions(this);
    buttons_->insertWidget(0, files_->Button());
    buttons_->insertWidget(1, files_->MessageLine(), 1);
}

void DesignWindow::Load(const DesignDocument& document) {
    parts_->SetInput(PartsFormOf({document.series, document.losses, document.yield}));
    SetInput(FormInputOf(document.requirements));
}

QLineEdit* DesignWindow::AddField(QGridLayout* grid, int row, const QString& label,
                                  const QString& unit, RequestField field, const char* name) {
    auto* box = new QLineEdit(grid->parentWidget());
    box->setObjectName(QLatin1String(name));
    auto* caption = new QLabel(label, grid->parentWidget());
    caption->setBuddy(box);
    auto* message = new QLabel(grid->parentWidget());
    message->setObjectName(QLatin1String(name) + QStringLiteral("Message"));
    message->setWordWrap(true);
    message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(caption, row, 0);
    grid->addWidget(box, row, 1);
    grid->addWidget(new QLabel(unit, grid->parentWidget()), row, 2);
    grid->addWidget(message, row + 1, 1, 1, 2);
    fields_[Slot(field)] = box;
    messages_[Slot(field)] = message;
    connect(box, &QLineEdit::textEdited, this, &DesignWindow::Redesign);
    return box;
}

QWidget* DesignWindow::BuildLeftColumn() {
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(BuildRequirements());
    parts_ = new RealPartsPanel(column);
    parts_->setFixedWidth(420);
    stack->addWidget(parts_);
    yieldRun_ = new YieldRunPanel(column);
    yieldRun_->setFixedWidth(420);
    stack->addWidget(yieldRun_);
    stack->addStretch(1);
    connect(parts_, &RealPartsPanel::Changed, this, &DesignWindow::Redesign);
    connect(yieldRun_, &YieldRunPanel::StartRequested, this, &DesignWindow::StartYield);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("LeftColumn"));
    scroll->setWidget(column);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFixedWidth(420 + scroll->verticalScrollBar()->sizeHint().width() + 4);
    return scroll;
}

QWidget* DesignWindow::BuildRequirements() {
    auto* group = new QGroupBox(QStringLiteral("Requisiti"));
    group->setFixedWidth(420);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);

    approximation_ = new QComboBox(group);
    approximation_->setObjectName(QStringLiteral("Approximation"));
    approximation_->addItems({QStringLiteral("Butterworth"), QStringLiteral("Chebyshev")});
    auto* approximationLabel = new QLabel(QStringLiteral("Approssimazione"), group);
    approximationLabel->setBuddy(approximation_);
    grid->addWidget(approximationLabel, 0, 0);
    grid->addWidget(approximation_, 0, 1, 1, 2);
    connect(approximation_, &QComboBox::currentIndexChanged, this, &DesignWindow::Redesign);

    AddField(grid, 1, QStringLiteral("Ondulazione Ap"), QStringLiteral("dB"), RequestField::Ripple,
             "Ripple");
    cutoffAtMinus3_ = new QCheckBox(QStringLiteral("Taglio a \u22123 dB"), group);
    cutoffAtMinus3_->setToolTip(
        QStringLiteral("fc è la frequenza a \u22123 dB invece che la fine dell'ondulazione"));
    cutoffAtMinus3_->setObjectName(QStringLiteral("CutoffAtMinus3dB"));
    grid->addWidget(cutoffAtMinus3_, 3, 1, 1, 2);
    connect(cutoffAtMinus3_, &QCheckBox::toggled, this, &DesignWindow::Redesign);
    AddField(grid, 4, QStringLiteral("Frequenza di taglio fc"), QStringLiteral("Hz"),
             RequestField::Cutoff, "Cutoff");

    order_ = new QSpinBox(group);
    order_->setObjectName(QStringLiteral("Order"));
    order_->setRange(0, kMaxOrder);
    order_->setSpecialValueText(QStringLiteral("da requisiti"));
    auto* orderLabel = new QLabel(QStringLiteral("Ordine N"), group);
    orderLabel->setBuddy(order_);
    grid->addWidget(orderLabel, 6, 0);
    grid->addWidget(order_, 6, 1, 1, 2);
    auto* orderMessage = new QLabel(group);
    orderMessage->setObjectName(QStringLiteral("OrderMessage"));
    orderMessage->setWordWrap(true);
    grid->addWidget(orderMessage, 7, 1, 1, 2);
    messages_[Slot(RequestField::Order)] = orderMessage;
    connect(order_, &QSpinBox::valueChanged, this, &DesignWindow::Redesign);

    AddField(grid, 8, QStringLiteral("Banda attenuata fs"), QStringLiteral("Hz"),
             RequestField::StopEdge, "StopEdge");
    AddField(grid, 10, QStringLiteral("Attenuazione minima As"), QStringLiteral("dB"),
             RequestField::StopAttenuation, "StopAttenuation");
    AddField(grid, 12, QStringLiteral("Resistenza del generatore RS"), QStringLiteral("\u03A9"),
             RequestField::SourceR, "SourceR");
    AddField(grid, 14, QStringLiteral("Resistenza di carico RL"), QStringLiteral("\u03A9"),
             RequestField::LoadR, "LoadR");
    grid->addWidget(new QLabel(QStringLiteral("Forma"), group), 16, 0);
    grid->addWidget(BuildFormChoice(), 16, 1, 1, 2);

    cutoffMeaning_ = new QLabel(group);
    cutoffMeaning_->setObjectName(QStringLiteral("CutoffMeaning"));
    cutoffMeaning_->setWordWrap(true);
    grid->addWidget(cutoffMeaning_, 17, 0, 1, 3);
    auto* hint = new QLabel(
        QStringLiteral("Valori con prefissi SI e virgola o punto decimale: 2,2k · 4.7n · 1M "
                       "(m = milli, M o meg = mega). Con un ordine fisso fs e As sono facoltativi "
                       "e servono alla verifica."),
        group);
    hint->setWordWrap(true);
    hint->setStyleSheet(kEchoStyle);
    grid->addWidget(hint, 18, 0, 1, 3);
    grid->setRowStretch(19, 1);
    return group;
}

QWidget* DesignWindow::BuildFormChoice() {
    auto* box = new QWidget(this);
    auto* row = new QVBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    formPi_ = new QRadioButton(QStringLiteral("\u03C0 (L in parallelo all'ingresso)"), box);
    formPi_->setObjectName(QStringLiteral("FormPi"));
    formTee_ = new QRadioButton(QStringLiteral("T (C in serie all'ingresso)"), box);
    formTee_->setObjectName(QStringLiteral("FormTee"));
    auto* group = new QButtonGroup(box);
    group->addButton(formPi_);
    group->addButton(formTee_);
    row->addWidget(formPi_);
    row->addWidget(formTee_);
    connect(formPi_, &QRadioButton::toggled, this, &DesignWindow::Redesign);
    return box;
}

QWidget* DesignWindow::BuildResults() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);

    status_ = new QLabel(panel);
    status_->setObjectName(QStringLiteral("Status"));
    status_->setWordWrap(true);
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);

    alternatives_ = new QGroupBox(QStringLiteral("Scelte realizzabili"), panel);
    alternatives_->setObjectName(QStringLiteral("Alternatives"));
    alternativesLayout_ = new QHBoxLayout(alternatives_);

    auto* figures = new QGroupBox(QStringLiteral("Caratteristiche"), panel);
    figures_ = figures;
    figures_->setObjectName(QStringLiteral("KeyFigures"));
    figuresLayout_ = new QFormLayout(figures);

    auto* components = new QGroupBox(QStringLiteral("Componenti"), panel);
    auto* componentsColumn = new QVBoxLayout(components);
    table_ = new QTableWidget(0, 5, components);
    table_->setObjectName(QStringLiteral("Elements"));
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    componentsColumn->addWidget(table_);

    auto* middle = new QHBoxLayout;
    middle->addWidget(figures, 2);
    middle->addWidget(components, 3);

    auto* picture = new QGroupBox(QStringLiteral("Schema"), panel);
    auto* scroll = new QScrollArea(picture);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    schematic_ = new SchematicView;
    scroll->setWidget(schematic_);
    scroll->setMinimumHeight(230);
    (new QVBoxLayout(picture))->addWidget(scroll);

    analyze_ = new QPushButton(QStringLiteral("&Analizza"), panel);
    analyze_->setObjectName(QStringLiteral("Analyze"));
    analyze_->setToolTip(QStringLiteral("Mostra S21, S11, fase e ritardo di gruppo con i requisiti "
                                        "nella finestra Analisi"));
    connect(analyze_, &QPushButton::clicked, this, &DesignWindow::Analyze);
    export_ = new QPushButton(QStringLiteral("&Esporta"), panel);
    export_->setObjectName(QStringLiteral("Export"));
    auto* menu = new QMenu(export_);
    for (const auto& [kind, text] : {
             std::pair{DesignExport::Touchstone, "Parametri S, Touchstone (.s2p)…"},
             std::pair{DesignExport::SpiceNetlist, "Netlist SPICE con .ac e .sp (.cir)…"},
             std::pair{DesignExport::CurvesCsv, "Curve, CSV (virgola, punto decimale)…"},
             std::pair{DesignExport::CurvesCsvItalian, "Curve, CSV per Excel italiano…"},
             std::pair{DesignExport::ComponentsCsv,
                       "Elenco componenti, CSV (virgola, punto decimale)…"},
             std::pair{DesignExport::ComponentsCsvItalian,
                       "Elenco componenti, CSV per Excel italiano…"},
         }) {
        menu->addAction(QString::fromUtf8(text), this, [this, kind] { ChooseAndExport(kind); });
    }
    AddReportExports(menu);
    export_->setMenu(menu);
    auto* buttons = new QHBoxLayout;
    buttons_ = buttons;
    auto* exportNote = new QLabel(QStringLiteral("I file: da un decimo a dieci volte fc, 100 punti "
                                                 "per decade."),
                                  panel);
    exportNote->setWordWrap(true);
    buttons->addWidget(exportNote);
    buttons->addWidget(export_);
    buttons->addWidget(analyze_);

    column->addWidget(status_);
    column->addWidget(alternatives_);
    column->addLayout(middle, 1);
    column->addWidget(picture);
    column->addLayout(buttons);
    return panel;
}

DesignFormInput DesignWindow::Input() const {
    DesignFormInput input;
    input.approximation =
        approximation_->currentIndex() == 1 ? Approximation::Chebyshev : Approximation::Butterworth;
    input.ripple = Std(fields_[Slot(RequestField::Ripple)]);
    input.cutoffMeaning =
        cutoffAtMinus3_->isChecked() ? CutoffMeaning::Minus3dB : CutoffMeaning::RippleEdge;
    input.cutoff = Std(fields_[Slot(RequestField::Cutoff)]);
    if (order_->value() > 0) {
        input.order = order_->value();
    } else {
        input.order.reset();
    }
    input.stopEdge = Std(fields_[Slot(RequestField::StopEdge)]);
    input.stopAttenuation = Std(fields_[Slot(RequestField::StopAttenuation)]);
    input.sourceR = Std(fields_[Slot(RequestField::SourceR)]);
    input.loadR = Std(fields_[Slot(RequestField::LoadR)]);
    input.form = formTee_->isChecked() ? LadderForm::Tee : LadderForm::Pi;
    return input;
}

void DesignWindow::SetInput(const DesignFormInput& input) {
    {
        const QSignalBlocker approximation(approximation_);
        const QSignalBlocker meaning(cutoffAtMinus3_);
        const QSignalBlocker order(order_);
        const QSignalBlocker pi(formPi_);
        const QSignalBlocker tee(formTee_);
        approximation_->setCurrentIndex(input.approximation == Approximation::Chebyshev ? 1 : 0);
        cutoffAtMinus3_->setChecked(input.cutoffMeaning == CutoffMeaning::Minus3dB);
        order_->setValue(input.order.value_or(0));
        formPi_->setChecked(input.form == LadderForm::Pi);
        formTee_->setChecked(input.form == LadderForm::Tee);
    }
    fields_[Slot(RequestField::Ripple)]->setText(Qs(input.ripple));
    fields_[Slot(RequestField::Cutoff)]->setText(Qs(input.cutoff));
    fields_[Slot(RequestField::StopEdge)]->setText(Qs(input.stopEdge));
    fields_[Slot(RequestField::StopAttenuation)]->setText(Qs(input.stopAttenuation));
    fields_[Slot(RequestField::SourceR)]->setText(Qs(input.sourceR));
    fields_[Slot(RequestField::LoadR)]->setText(Qs(input.loadR));
    Redesign();
}

void DesignWindow::UpdateEnabledFields() {
    const bool chebyshev = approximation_->currentIndex() == 1;
    fields_[Slot(RequestField::Ripple)]->setEnabled(chebyshev);
    cutoffAtMinus3_->setEnabled(chebyshev);
    cutoffMeaning_->setText(
        chebyshev && !cutoffAtMinus3_->isChecked()
            ? QStringLiteral("Chebyshev: fc è la fine dell'ondulazione (il livello vi scende di "
                             "Ap); la frequenza a \u22123 dB, più bassa, è tra le "
                             "caratteristiche.")
            : QStringLiteral("fc è la frequenza a cui il livello scende di 3 dB (metà potenza) "
                             "sotto il massimo della banda passante."));
}

void DesignWindow::Redesign() {
    UpdateEnabledFields();
    const DesignFormInput input = Input();
    FormDesign result = DesignFromForm(input);
    ShowMessages(result.reading);
    request_ = result.reading.request;
    stopBand_ = result.reading.stopBand;
    design_ = std::move(result.design);
    PartsChanged();
    if (design_ && !parts_->Settings()) {
        ClearResult(QStringLiteral("Nessun progetto: correggere i campi segnati dei componenti "
                                   "reali."));
    } else if (design_) {
        ShowDesign();
    } else if (result.problem) {
        ShowProblem(*result.problem);
    } else {
        ClearResult(QStringLiteral("Nessun progetto: correggere i campi segnati."));
    }
    emit Edited();
}

void DesignWindow::ShowMessages(const FormReading& reading) {
    for (std::size_t i = 0; i < kRequestFieldCount; ++i) {
        QLabel* label = messages_[i];
        const std::string& message = reading.messages[i];
        if (!message.empty()) {
            label->setStyleSheet(kErrorStyle);
            label->setText(Qs(message));
        } else if (fields_[i] != nullptr && fields_[i]->isEnabled()) {
            label->setStyleSheet(kEchoStyle);
            label->setText(Qs(ReadBack(Std(fields_[i]), UnitOf(static_cast<RequestField>(i)))));
        } else {
            label->clear();
        }
        label->setVisible(!label->text().isEmpty());
    }
}

void DesignWindow::ShowDesign() {
    alternatives_->hide();
    std::string title = LadderDesignTitle(*design_, *request_);
    if (!design_->orderNote.empty()) {
        title += "\n" + design_->orderNote;
    }
    status_->setText(Qs(title));

    while (figuresLayout_->rowCount() > 0) {
        figuresLayout_->removeRow(0);
    }
    for (const KeyFigure& figure : KeyFigures(*design_, *request_, stopBand_)) {
        auto* value = new QLabel(Qs(figure.value), figures_);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        figuresLayout_->addRow(Qs(figure.name), value);
    }
    AddRealPartsFigures();
    FillTable();
    schematic_->SetLayout(LayoutSchematic(design_->network));
    analyze_->setEnabled(true);
    export_->setEnabled(true);
}

void DesignWindow::ShowProblem(const DesignProblem& problem) {
    ClearResult(QStringLiteral("Nessun circuito: ") + Qs(problem.message));
    if (problem.alternatives.empty()) {
        return;
    }
    const DesignFormInput input = Input();
    int index = 0;
    for (const DesignAlternative& alternative : problem.alternatives) {
        auto* button = new QPushButton(Qs(alternative.label), alternatives_);
        button->setObjectName(QStringLiteral("Alternative%1").arg(index++));
        const DesignFormInput applied = ApplyAlternative(input, alternative.request);
        connect(button, &QPushButton::clicked, this, [this, applied] { SetInput(applied); });
        alternativesLayout_->addWidget(button);
    }
    alternativesLayout_->addStretch(1);
    alternatives_->show();
}

void DesignWindow::ClearResult(const QString& why) {
    design_.reset();
    status_->setText(why);
    // A choice's button may be the one being clicked: it goes once its click is over, and
    // leaves the window at once so that no stale choice can be found or pressed.
    while (QLayoutItem* item = alternativesLayout_->takeAt(0)) {
        if (QWidget* button = item->widget()) {
            button->hide();
            button->setParent(nullptr);
            button->deleteLater();
        }
        delete item;
    }
    alternatives_->hide();
    while (figuresLayout_->rowCount() > 0) {
        figuresLayout_->removeRow(0);
    }
    table_->setRowCount(0);
    schematic_->Clear();
    analyze_->setEnabled(false);
    export_->setEnabled(false);
    yieldRun_->SetRunnable(false);
}

void DesignWindow::FillTable() {
    const PartSeries series = parts_->Series();
    table_->setHorizontalHeaderLabels({QStringLiteral("Sigla"), QStringLiteral("Componente"),
                                       QStringLiteral("Valore calcolato"),
                                       QStringLiteral("Valore standard (L %1, C %2)")
                                           .arg(QLatin1String(ESeriesName(series.inductors)),
                                                QLatin1String(ESeriesName(series.capacitors))),
                                       QStringLiteral("Scarto")});
    if (!design_) {
        table_->setRowCount(0);
        return;
    }
    const std::vector<ElementRow> rows = ElementRows(design_->network, series);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ElementRow& row = rows[static_cast<std::size_t>(r)];
        const std::array<const std::string*, 5> cells{&row.designator, &row.kind, &row.value,
                                                      &row.standard, &row.deviation};
        for (int c = 0; c < 5; ++c) {
            auto* item = new QTableWidgetItem(Qs(*cells[static_cast<std::size_t>(c)]));
            if (c >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            table_->setItem(r, c, item);
        }
    }
}

LadderAnalysisDesign DesignWindow::AnalysisDesign() const {
    const PartSeries series = parts_->Series();
    LadderAnalysisDesign analysis = AnalysisOf(*design_, *request_, stopBand_, series.capacitors);
    if (series.inductors != series.capacitors) {
        analysis.inductorSeries = series.inductors;
    }
    analysis.network = RealNetwork();
    analysis.standard = StandardPartsNetwork(analysis.network, series);
    return analysis;
}

void DesignWindow::Analyze() {
    if (design_ && request_) {
        LadderAnalysisDesign analysis = AnalysisDesign();
        if (const auto& outcome = yieldRun_->Outcome()) {
            const YieldResult& r = outcome->result;
            analysis.envelope = LadderEnvelope{outcome->frequencies, r.minS21Db, r.maxS21Db,
                                               r.minS11Db,           r.maxS11Db, r.trials};
        }
        emit AnalyzeRequested(analysis);
    }
}

QString DesignWindow::Export(DesignExport kind, const QString& path) {
    if (!design_ || !request_) {
        return QStringLiteral("Nessun progetto da esportare: correggere i campi segnati. Nessun "
                              "file è stato scritto.");
    }
    const ExportText file =
        DesignExportText(kind, AnalysisDesign(), QFileInfo(path).fileName().toStdString());
    if (!file.content) {
        return Qs(file.reason);
    }
    const auto failure = WriteFileWhole(QFile::encodeName(path).toStdString(), *file.content);
    return failure ? Qs(*failure) : QString();
}

void DesignWindow::ChooseAndExport(DesignExport kind) {
    const QString name = Qs(ExportFileName(kind));
    const QString suffix = QFileInfo(name).suffix();
    const QString filter = suffix == QStringLiteral("s2p") ? QStringLiteral("Touchstone (*.s2p)")
                           : suffix == QStringLiteral("cir")
                               ? QStringLiteral("Netlist SPICE (*.cir)")
                               : QStringLiteral("Dati CSV (*.csv)");
    ChooseAndWriteFile(this, name, filter, lastFolder_,
                       [this, kind](const QString& path) { return Export(kind, path); });
}

} // namespace lchp
