#include "window/long_sweep_progress.h"

#include "window/client_area.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <exception>
#include <thread>

namespace lchp {

namespace {

constexpr int kShowAfterMs = 300;
// Often enough for a curve that grows smoothly to the eye; more often only takes time from the
// sweep.
constexpr int kRefreshMs = 40;
constexpr int kSteps = 1000;

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

LongSweepProgress::LongSweepProgress(QWidget* window, ClientArea* chart, const QRect& chartRect)
    : window_(window), chart_(chart), chartRect_(chartRect) {}

LongSweepProgress::~LongSweepProgress() = default;

bool LongSweepProgress::EndForeseeable(std::uint64_t pointsDone, double pointsExpected) {
    return pointsExpected <= kMostBarPoints && static_cast<double>(pointsDone) <= pointsExpected;
}

void LongSweepProgress::Run(const std::function<void(SweepProgress&)>& sweep) {
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            sweep(*this);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // A sweep over before the dialog would show is not slowed by repaints: its curve shows at
    // the end. The timer first wakes when the dialog is due, and then once per refresh.
    QTimer refresh;
    refresh.setTimerType(Qt::PreciseTimer);
    connect(&refresh, &QTimer::timeout, this, [&] {
        refresh.setInterval(kRefreshMs);
        ShowProgress();
    });
    refresh.start(kShowAfterMs);
    qApp->installEventFilter(this);
    loop.exec();
    worker.join();
    qApp->removeEventFilter(this);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

bool LongSweepProgress::Proceed(std::uint64_t pointsDone, double pointsExpected) {
    pointsDone_ = pointsDone;
    pointsExpected_ = pointsExpected;
    return !cancelled_;
}

bool LongSweepProgress::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        Cancel();
    }
    // Input reaches widgets, shortcuts reach the objects that own them (actions, the dialog's
    // Esc); the window's own user-input handlers stay idle.
    const bool input = type == QEvent::Shortcut || (watched->isWidgetType() && IsUserInput(type));
    return input && !InDialog(watched);
}

bool LongSweepProgress::InDialog(const QObject* object) const {
    for (; object != nullptr; object = object->parent()) {
        if (object == dialog_.get()) {
            return true;
        }
    }
    return false;
}

void LongSweepProgress::ShowProgress() {
    chart_->UpdateChanged();
    if (!dialog_) {
        ShowDialog();
    }
    const std::uint64_t done = pointsDone_;
    const double expected = pointsExpected_;
    if (EndForeseeable(done, expected)) {
        const double share = expected > 0 ? static_cast<double>(done) / expected : 0;
        // The count is an estimate: keep the bar short of full until the sweep really ends.
        dialog_->setValue(static_cast<int>(std::clamp(share, 0.0, 0.999) * kSteps));
    } else {
        dialog_->setRange(0, 0);
        dialog_->setLabelText(QStringLiteral("Calcolo in corso…\n%L1 punti calcolati").arg(done));
    }
}

void LongSweepProgress::ShowDialog() {
    dialog_ = std::make_unique<QProgressDialog>(
        QStringLiteral("Calcolo in corso…"), QStringLiteral("Annulla"), 0, kSteps, window_,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog_->setObjectName(QStringLiteral("SweepProgress"));
    dialog_->setWindowTitle(QStringLiteral("Calcolo"));
    // Not modal: a modal dialog would keep the window manager's close request from the window.
    dialog_->setWindowModality(Qt::NonModal);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setMinimumDuration(0);
    // Esc rejects the dialog without the canceled() signal of its button: both stop the sweep.
    connect(dialog_.get(), &QProgressDialog::canceled, this, &LongSweepProgress::Cancel);
    connect(dialog_.get(), &QDialog::rejected, this, &LongSweepProgress::Cancel);
    dialog_->adjustSize();
    QRect frame(QPoint(0, 0), dialog_->size());
    frame.moveCenter(chart_->mapToGlobal(chartRect_.center()));
    dialog_->move(frame.topLeft());
    dialog_->show();
}

} // namespace lchp
