#pragma once

#include "analysis/analysis_design.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <optional>

class QAction;
class QRect;
class QTimer;
class QWidget;

namespace lchp {

// Kept out of the main window's includes, which need nothing of the synthesis.
struct LadderAnalysisDesign;

class AnalysisWindowHandle;

// Opens the window "Analisi" beside the main window or over its chart, never over its inputs
// where the screen has room (by its action, Ctrl+Shift+A, or a double-click on the chart), and
// hands it each design the main window computes. The analysis window is made while the program
// is idle after its first frame (or at the first opening, if that comes sooner), and takes each
// design while the user is idle (or at the opening), placed, laid out and drawn while still
// hidden, so that it opens at once; it stays above the main window and closes with it. Where the
// windows module cannot be loaded, opening says why.
class AnalysisLauncher final : public QObject {
    Q_OBJECT

public:
    AnalysisLauncher(QWidget* window, QWidget* chart);

    QAction* OpenAction() const { return open_; }
    // The design of the latest amplitude click that computed L and C.
    void Follow(const AnalysisDesign& design);
    void Open();
    // Opens the window on the page of a ladder designed in "Progetto".
    void ShowLadder(const LadderAnalysisDesign& design);
    // Offered in the analysis window too, once it is made (the way to "Progetto").
    void AddWindowAction(QAction* action) { windowActions_.append(action); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main window's text boxes, selectors and buttons united, in screen coordinates.
    QRect InputsOnScreen() const;
    // The new analysis window's place and size on the main window's screen (AnalysisPlacement).
    void Place();
    // Makes the analysis window, hidden and styled, and hands it the latest design; whether it is
    // there (the windows module may fail to load, with the reason in *error).
    bool Make(QString* error);
    // Makes the analysis window while the program is idle, and draws it ahead if it has a design.
    void Prepare();
    // The analysis window, or null while it is not made (or was deleted).
    AnalysisWindowHandle* Analysis() const;
    // The hidden analysis window placed, made on the window system unmapped, laid out at its
    // place's size and drawn off the screen: the opening only maps it and paints what is ready.
    void DrawAhead();
    // The latest design to the analysis window, unless it has it; true when it was handed over.
    bool HandOver();
    // HandOver while the user is idle, and the window drawn ahead with it unless it is open.
    void HandOverWhileIdle();

    QWidget* window_;
    QWidget* chart_;
    QAction* open_;
    std::optional<AnalysisDesign> design_;
    QList<QAction*> windowActions_;
    QPointer<QWidget> analysisWindow_; // the window of analysis_, which tells it is alive
    AnalysisWindowHandle* analysis_ = nullptr;
    bool opened_ = false;     // the analysis window has been shown and follows each design
    bool handedOver_ = false; // the analysis window has the latest design
    QTimer* handOverWhenIdle_;
    bool painted_ = false; // the main window's chart has painted its first frame
};

} // namespace lchp
