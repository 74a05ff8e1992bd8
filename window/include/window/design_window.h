#pragma once

#include "analysis/ladder_analysis.h"
#include "design_file/design_document.h"
#include "designer/design_exports.h"
#include "designer/design_form.h"
#include "filter/component_list.h"
#include "filter/engineering.h"
#include "window/windows_module.h"

#include <QWidget>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace lchp {

class DesignFileActions;
class RealPartsPanel;
class SchematicView;
class YieldRunPanel;

// "Progetto": a high-pass ladder designed from requirements. The requirements on the left, each
// field checked as it is typed with its message beside it; on the right the element table with
// standard values, the schematic and the key figures of the design, or, when no ladder realises
// the requirements, the reason and the choices that would work. Nothing stale stays on screen: a
// field with a message clears the result.
class DesignWindow final : public QWidget, public DesignWindowHandle {
    Q_OBJECT

public:
    explicit DesignWindow(QWidget* parent = nullptr);

    QWidget* Window() override { return this; }
    void OpenFile(const QString& path) override;
    bool MayClose() override;

    // The design shown now; nullopt while a field has a message or no ladder realises the form.
    const std::optional<HighPassDesign>& Design() const { return design_; }

    // Writes kind for the design shown to path whole or not at all (a new file beside it, every
    // byte checked, then renamed over it); an empty text on success, otherwise the message the
    // user is shown, naming the cause, and path is as it was.
    QString Export(DesignExport kind, const QString& path);

    // The one-page A4 report of the design shown (with the last yield run for its settings, when
    // there is one) as PDF, written whole or not at all as Export does; an empty text on success,
    // otherwise the message the user is shown.
    QString ExportReport(const QString& path);
    // The bill of materials of the design shown as CSV (BillOfMaterialsCsv), written as Export
    // does.
    QString ExportBillOfMaterials(const QString& path, CsvDecimals style);

    // The design shown as a file keeps it; nullopt while a field has a message or no ladder
    // realises the form.
    std::optional<DesignDocument> Document() const;

    RealPartsPanel* Parts() const { return parts_; }
    YieldRunPanel* YieldRun() const { return yieldRun_; }

    // Shows document's requirements and real parts in the form and the panel; the design is
    // computed again from them.
    void Load(const DesignDocument& document);

    // "Apri", "Salva", the recent files and the message line about them.
    DesignFileActions* Files() const { return files_; }

signals:
    // "Analizza": the design, its standard-value twin and its requirements for the analysis.
    void AnalyzeRequested(const LadderAnalysisDesign& design);
    // The form was read again after a change, by the user or by Load.
    void Edited();

private:
    // The requirements, the real parts and the yield run, one under the other, scrolling on a
    // small screen.
    QWidget* BuildLeftColumn();
    QWidget* BuildRequirements();
    QWidget* BuildResults();
    // A line edit with its unit after it and its message label on the row below.
    QLineEdit* AddField(QGridLayout* grid, int row, const QString& label, const QString& unit,
                        RequestField field, const char* name);
    QWidget* BuildFormChoice();

    DesignFormInput Input() const;
    void SetInput(const DesignFormInput& input);
    // Reads the form, designs, and shows the messages and the result (or clears it).
    void Redesign();
    void ShowMessages(const FormReading& reading);
    void ShowDesign();
    void ShowProblem(const DesignProblem& problem);
    void ClearResult(const QString& why);
    void FillTable();
    void UpdateEnabledFields();
    void Analyze();
    void ChooseAndExport(DesignExport kind);
    // The design, its standard twin in the chosen series and its requirements.
    LadderAnalysisDesign AnalysisDesign() const;

    // The design's network with the parts' losses.
    LadderNetwork RealNetwork() const;
    // The key figures of the ladder with its losses and standard values, after the ideal ones.
    void AddRealPartsFigures();
    // A change of the requirements or the parts: the yield run's result is no longer theirs.
    void PartsChanged();
    void StartYield();
    void AddReportExports(QMenu* menu);

    std::optional<HighPassDesign> design_;
    std::optional<HighPassRequest> request_;
    std::optional<StopBandRequirement> stopBand_;

    QComboBox* approximation_ = nullptr;
    QCheckBox* cutoffAtMinus3_ = nullptr;
    QSpinBox* order_ = nullptr;
    QRadioButton* formPi_ = nullptr;
    QRadioButton* formTee_ = nullptr;
    PerField<QLineEdit*> fields_{};
    PerField<QLabel*> messages_{};
    QLabel* cutoffMeaning_ = nullptr;

    RealPartsPanel* parts_ = nullptr;
    YieldRunPanel* yieldRun_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* alternatives_ = nullptr;
    QHBoxLayout* alternativesLayout_ = nullptr;
    QTableWidget* table_ = nullptr;
    SchematicView* schematic_ = nullptr;
    QWidget* figures_ = nullptr;
    QFormLayout* figuresLayout_ = nullptr;
    QPushButton* analyze_ = nullptr;
    QPushButton* export_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QString lastFolder_;
    DesignFileActions* files_ = nullptr;
};

} // namespace lchp
