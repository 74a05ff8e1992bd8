#pragma once

#include "diagnosis/diagnosis_table.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QTableWidget;

namespace lchp {

// "Diagnosi della misura": which part of the built ladder is off, as the fit of a measurement
// tells: a sentence on the fit, its warnings, and per part the design value, the value found,
// the deviation, the confidence, the verdict and the standard value that brings it back. A window
// of its own, beside the plot.
class DiagnosisView final : public QWidget {
    Q_OBJECT

public:
    explicit DiagnosisView(QWidget* parent = nullptr);

    // Shows the diagnosis of the file named source (shown in the title).
    void Show(const QString& source, const FitReport& report, const std::vector<DiagnosisRow>& rows,
              const QString& tolerances);
    const QTableWidget* Table() const { return table_; }

private:
    QLabel* summary_ = nullptr;
    QLabel* warnings_ = nullptr;
    QTableWidget* table_ = nullptr;
};

} // namespace lchp
