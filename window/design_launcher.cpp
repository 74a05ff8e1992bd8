#include "window/design_launcher.h"

#include "window/dropped_design_file.h"
#include "window/windows_module.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QTimer>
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
    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
}

DesignWindowHandle* DesignLauncher::Design() const {
    return designWindow_ != nullptr ? design_ : nullptr;
}

bool DesignLauncher::Open() {
    if (Design() == nullptr) {
        QString error;
        WindowsModule* windows = Windows(&error);
        if (windows == nullptr) {
            SayCannotOpen(window_, QStringLiteral("Progetto"), error);
            return false;
        }
        design_ = windows->MakeDesignWindow(window_, analyze_);
        designWindow_ = design_->Window();
    }
    designWindow_->show();
    designWindow_->raise();
    designWindow_->activateWindow();
    return true;
}

void DesignLauncher::OpenFile(const QString& path) {
    if (Open()) {
        design_->OpenFile(path);
    }
}

bool DesignLauncher::eventFilter(QObject* watched, QEvent* event) {
    // Closing the program would lose unsaved changes of the design: asked first.
    if (watched == window_ && event->type() == QEvent::Close && Design() != nullptr &&
        !design_->MayClose()) {
        event->ignore();
        return true;
    }
    if (watched == window_ && event->type() == QEvent::DragEnter) {
        auto* drag = static_cast<QDragEnterEvent*>(event);
        if (!DroppedDesignFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    }
    if (watched == window_ && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedDesignFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // Opening may ask about unsaved changes; the drag is over before that question.
            QTimer::singleShot(0, this, [this, path] { OpenFile(path); });
            return true;
        }
    }
    // The main window closing (not a minimize, which the system does) takes the design along.
    if (watched == window_ && event->type() == QEvent::Hide && !event->spontaneous() &&
        designWindow_ != nullptr) {
        designWindow_->close();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
