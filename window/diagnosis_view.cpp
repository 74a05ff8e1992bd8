#include "window/diagnosis_view.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lchp {

namespace {

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

DiagnosisView::DiagnosisView(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("DiagnosisView"));
    setWindowTitle(QStringLiteral("Diagnosi della misura"));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("DiagnosisSummary"));
    warnings_ = new QLabel(this);
    warnings_->setObjectName(QStringLiteral("DiagnosisWarnings"));
    warnings_->setStyleSheet(QStringLiteral("color: #a04000;"));
    for (QLabel* label : {summary_, warnings_}) {
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    table_ = new QTableWidget(0, 7, this);
    table_->setObjectName(QStringLiteral("DiagnosisTable"));
    table_->setHorizontalHeaderLabels({QStringLiteral("Parte"), QStringLiteral("Progetto"),
                                       QStringLiteral("Dalla misura"), QStringLiteral("Scarto"),
                                       QStringLiteral("Incertezza (2σ)"), QStringLiteral("Esito"),
                                       QStringLiteral("Valore standard")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->horizontalHeader()->setStretchLastSection(true);
    auto* note = new QLabel(
        QStringLiteral("Tra parentesi i valori che la misura non determina: non sono affidabili. "
                       "Il valore standard è quello della serie più vicino al valore di "
                       "progetto, da montare al posto della parte fuori tolleranza."),
        this);
    note->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(summary_);
    layout->addWidget(warnings_);
    layout->addWidget(table_, 1);
    layout->addWidget(note);
    resize(820, 420);
}

void DiagnosisView::Show(const QString& source, const FitReport& report,
                         const std::vector<DiagnosisRow>& rows, const QString& tolerances) {
    setWindowTitle(QStringLiteral("Diagnosi della misura — ") + source);
    summary_->setText(Qs(DiagnosisSummary(report)) + QLatin1Char(' ') + tolerances);
    QStringList warnings;
    for (const std::string& warning : report.warnings) {
        warnings << Qs(warning);
    }
    warnings_->setText(warnings.join(QLatin1Char('\n')));
    warnings_->setVisible(!warnings.isEmpty());
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const DiagnosisRow& row = rows[static_cast<std::size_t>(r)];
        const std::vector<std::string> cells = DiagnosisCells(row);
        for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(Qs(cells[static_cast<std::size_t>(c)]));
            if (c > 0 && c < 5) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            if (row.outOfTolerance) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
                item->setForeground(QColor(176, 0, 0));
            } else if (!row.determined) {
                item->setForeground(QColor(120, 120, 120));
            }
            table_->setItem(r, c, item);
        }
    }
}

} // namespace lchp
