#include "window/analysis_launcher.h"

#include "window/analysis_placement.h"
#include "window/client_area.h"
#include "window/windows_module.h"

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

// Long enough for the start, or the click that computed a design, to have settled; short against
// the time it takes to read the window.
constexpr int kIdleAfterMs = 250;

} // namespace

AnalysisLauncher::AnalysisLauncher(QWidget* window, QWidget* chart)
    : QObject(window), window_(window), chart_(chart),
      open_(new QAction(QStringLiteral("Analisi…"), window)), handOverWhenIdle_(new QTimer(this)) {
    handOverWhenIdle_->setSingleShot(true);
    handOverWhenIdle_->setInterval(kIdleAfterMs);
    connect(handOverWhenIdle_, &QTimer::timeout, this, &AnalysisLauncher::HandOverWhileIdle);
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
    handedOver_ = false;
    if (opened_) {
        HandOver();
    } else if (Analysis() != nullptr) {
        handOverWhenIdle_->start(); // again at each design: the latest is handed over
    }
}

AnalysisWindowHandle* AnalysisLauncher::Analysis() const {
    return analysisWindow_ != nullptr ? analysis_ : nullptr;
}

bool AnalysisLauncher::HandOver() {
    handOverWhenIdle_->stop();
    if (!design_ || handedOver_ || Analysis() == nullptr) {
        return false;
    }
    analysis_->SetDesign(*design_);
    handedOver_ = true;
    return true;
}

void AnalysisLauncher::HandOverWhileIdle() {
    if (HandOver() && !opened_) {
        DrawAhead();
    }
}

bool AnalysisLauncher::Make(QString* error) {
    WindowsModule* windows = Windows(error);
    if (windows == nullptr) {
        return false;
    }
    analysis_ = windows->MakeAnalysisWindow(window_);
    analysisWindow_ = analysis_->Window();
    analysis_->AddExtraActions(windowActions_);
    analysisWindow_->ensurePolished();
    handedOver_ = false;
    HandOver();
    analysisWindow_->minimumSizeHint();
    return true;
}

void AnalysisLauncher::Prepare() {
    if (Analysis() != nullptr) {
        return;
    }
    // Opening will say it to the user too; an installation that lacks the module is told here
    // as well.
    if (QString error; !Make(&error)) {
        qWarning("%s", qUtf8Printable(error));
        return;
    }
    // It is drawn ahead with each design it takes while hidden; before the first it has only
    // its hint to show.
    if (handedOver_) {
        DrawAhead();
    }
}

void AnalysisLauncher::DrawAhead() {
    Place();
    analysis_->DrawAhead();
}

void AnalysisLauncher::Open() {
    if (!opened_ || Analysis() == nullptr) {
        if (QString error; Analysis() == nullptr && !Make(&error)) {
            SayCannotOpen(window_, QStringLiteral("Analisi"), error);
            return;
        }
        HandOver();
        // Again, in case the main window has moved or changed size since.
        Place();
        opened_ = true;
    }
    analysisWindow_->show();
    analysisWindow_->raise();
    analysisWindow_->activateWindow();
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
                                           analysisWindow_->minimumSizeHint() + decorations);
    analysis_->PlaceUnshown(placed.topLeft(), placed.size() - decorations);
}

void AnalysisLauncher::ShowLadder(const LadderAnalysisDesign& design) {
    Open();
    if (Analysis() != nullptr) {
        analysis_->ShowLadder(design);
    }
}

bool AnalysisLauncher::eventFilter(QObject* watched, QEvent* event) {
    // The analysis window is made once the chart has shown its first frame and the user reads it.
    if (watched == chart_ && event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        QTimer::singleShot(kIdleAfterMs, this, &AnalysisLauncher::Prepare);
    }
    if (watched == chart_ && event->type() == QEvent::MouseButtonDblClick &&
        ClientArea::ChartRect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
        Open();
        return true;
    }
    // The main window closing (not a minimize, which the system does) takes the analysis along.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() &&
        analysisWindow_ != nullptr) {
        analysisWindow_->close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
