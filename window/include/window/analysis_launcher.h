#pragma once

#include "analysis/analysis_design.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QAction;
class QWidget;

namespace lchp {

class AnalysisWindow;

// Opens the window "Analisi" beside the main window (by its action, Ctrl+Shift+A, or a
// double-click on the chart) and hands it each design the main window computes. The analysis
// window is made on first opening and closes with the main window.
class AnalysisLauncher final : public QObject {
    Q_OBJECT

public:
    AnalysisLauncher(QWidget* window, QWidget* chart);

    QAction* OpenAction() const { return open_; }
    // The design of the latest amplitude click that computed L and C.
    void Follow(const AnalysisDesign& design);
    void Open();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QWidget* chart_;
    QAction* open_;
    std::optional<AnalysisDesign> design_;
    QPointer<AnalysisWindow> analysis_;
};

} // namespace lchp
