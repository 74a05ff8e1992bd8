#include "window/analysis_launcher.h"

#include "window/analysis_placement.h"
#include "window/analysis_window.h"
#include "window/client_area.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace lchp {

namespace {

// Long enough for the start to have settled, short against the time to read the window.
constexpr int kPrepareAfterFirstFrameMs = 250;

} // namespace

AnalysisLauncher::AnalysisLauncher(QWidget* window, QWidget* chart)
    : QObject(window), window_(window), chart_(chart),
      open_(new QAction(QStringLiteral("Analisi…"), window)) {
    open_->setObjectName(QStringLiteral("OpenAnalysis"));
    open_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    open_->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(open_);
    connect(open_, &QAction::triggered, this, &AnalysisLauncher::Open);
    chart_->installEventFilter(this);
    window_->installEventFilter(this);
}

void AnalysisLauncher::Follow(const AnalysisDesign& design) {
    design_ = design;
    if (opened_) {
        analysis_->SetDesign(design);
    }
}

void AnalysisLauncher::Prepare() {
    if (analysis_ != nullptr) {
        return;
    }
    analysis_ = new AnalysisWindow(window_);
    analysis_->AddExtraActions(windowActions_);
    analysis_->ensurePolished();
}

void AnalysisLauncher::Open() {
    if (!opened_) {
        Prepare();
        if (design_) {
            analysis_->SetDesign(*design_);
        }
        Place();
        opened_ = true;
    }
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
}

QRect AnalysisLauncher::InputsOnScreen() const {
    QRect inputs;
    for (QWidget* input : chart_->findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(input) != nullptr ||
            qobject_cast<QComboBox*>(input) != nullptr ||
            qobject_cast<QAbstractButton*>(input) != nullptr) {
            inputs |= QRect(input->mapToGlobal(QPoint(0, 0)), input->size());
        }
    }
    return inputs;
}

void AnalysisLauncher::Place() {
    const QScreen* screen = window_->screen();
    if (screen == nullptr) {
        return;
    }
    // The analysis window's decorations are taken to be the main window's.
    const QRect frame = window_->frameGeometry();
    const QRect client = window_->geometry();
    const QSize decorations = frame.size() - client.size();
    const QRect placed = AnalysisPlacement(screen->availableGeometry(), frame, InputsOnScreen(),
                                           QSize(1100, 760) + decorations,
                                           analysis_->minimumSizeHint() + decorations);
    analysis_->resize(placed.size() - decorations);
    analysis_->move(placed.topLeft());
}

void AnalysisLauncher::ShowLadder(const LadderAnalysisDesign& design) {
    Open();
    analysis_->ShowLadder(design);
}

bool AnalysisLauncher::eventFilter(QObject* watched, QEvent* event) {
    // The analysis window is made once the chart has shown its first frame and the user reads it.
    if (watched == chart_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(kPrepareAfterFirstFrameMs, this, &AnalysisLauncher::Prepare);
    }
    if (watched == chart_ && event->type() == QEvent::MouseButtonDblClick &&
        ClientArea::ChartRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Open();
        return true;
    }
    // The main window closing (not a minimize, which the system does) takes the analysis along.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() &&
        analysis_ != nullptr) {
        analysis_->close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
