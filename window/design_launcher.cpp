#include "window/design_launcher.h"

#include "window/design_window.h"

#include <QAction>
#include <QEvent>
#include <QWidget>
#include <utility>

namespace lchp {

DesignLauncher::DesignLauncher(QWidget* window, Analyze analyze)
    : QObject(window), window_(window), analyze_(std::move(analyze)),
      open_(new QAction(QStringLiteral("Progetto…"), window)) {
    open_->setObjectName(QStringLiteral("OpenDesign"));
    open_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    open_->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(open_);
    connect(open_, &QAction::triggered, this, &DesignLauncher::Open);
    window_->installEventFilter(this);
}

void DesignLauncher::Open() {
    if (design_ == nullptr) {
        design_ = new DesignWindow(window_);
        connect(design_, &DesignWindow::AnalyzeRequested, this,
                [this](const LadderAnalysisDesign& design) { analyze_(design); });
    }
    design_->show();
    design_->raise();
    design_->activateWindow();
}

bool DesignLauncher::eventFilter(QObject* watched, QEvent* event) {
    // The main window closing (not a minimize, which the system does) takes the design along.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() &&
        design_ != nullptr) {
        design_->close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
