#pragma once

// What the user waits for in a window: from a chosen moment to the first time the event loop goes
// idle after a widget of interest has painted (the frame is then on its way to the screen). For
// the measuring tools under Xvfb; nothing here is timed by a test.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

class SettleClock final : public QObject {
public:
    // `ofInterest` tells which painting widgets count (for example those of one window).
    explicit SettleClock(std::function<bool(const QWidget&)> ofInterest)
        : ofInterest_(std::move(ofInterest)) {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                &SettleClock::Idle);
    }

    void Start() {
        firstFrame_.reset();
        firstFrameAt_.reset();
        settled_.reset();
        painted_ = false;
        clock_.start();
    }
    // Runs the event loop for the given time, so that what was set off can finish.
    static void RunFor(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Nanoseconds from Start to the idle after the first paint, and after the last one.
    std::optional<qint64> FirstFrame() const { return firstFrame_; }
    std::optional<qint64> Settled() const { return settled_; }
    // The first frame on the steady clock (CLOCK_MONOTONIC), which another process can compare.
    std::optional<std::chrono::steady_clock::time_point> FirstFrameAt() const {
        return firstFrameAt_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            ofInterest_(*static_cast<QWidget*>(watched))) {
            painted_ = true;
        }
        return false;
    }

private:
    void Idle() {
        if (painted_) {
            painted_ = false;
            settled_ = clock_.nsecsElapsed();
            if (!firstFrame_) {
                firstFrame_ = settled_;
                firstFrameAt_ = std::chrono::steady_clock::now();
            }
        }
    }

    std::function<bool(const QWidget&)> ofInterest_;
    QElapsedTimer clock_;
    std::optional<qint64> firstFrame_;
    std::optional<qint64> settled_;
    std::optional<std::chrono::steady_clock::time_point> firstFrameAt_;
    bool painted_ = false;
};
