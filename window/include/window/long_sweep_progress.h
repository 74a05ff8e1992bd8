#pragma once

#include "chart/sweeps.h"

#include <QObject>
#include <QRect>
#include <atomic>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

namespace lchp {

class ClientArea;

// Runs one sweep on a worker thread while the window's events go on, and returns when the sweep
// has ended, so that a click that sweeps is still one step for the user. Meanwhile the window
// takes no input (its buttons, boxes and menus do nothing) except Esc, which stops the sweep.
// Once the sweep has run for 0.3 s a small "Calcolo" dialog over the chart shows how far it has
// come, with "Annulla", and from then on the chart shows the points drawn so far: every 40 ms at
// most, and only the pixels that changed, so that the window's painting takes little from the
// sweep's threads. A sweep whose end
// cannot be foreseen gets a busy bar and the count of points done instead of a bar that would not
// move.
class LongSweepProgress final : public QObject, public SweepProgress {
public:
    // Beyond this many points (a thousandth of the bar is a billion points) the end of a sweep
    // is too far away to show as a share.
    static constexpr double kMostBarPoints = 1e12;

    // chart is the client area the sweep draws on; the dialog is centred over chartRect, in its
    // coordinates.
    LongSweepProgress(QWidget* window, ClientArea* chart, const QRect& chartRect);
    ~LongSweepProgress() override;
    LongSweepProgress(const LongSweepProgress&) = delete;
    LongSweepProgress& operator=(const LongSweepProgress&) = delete;

    // Runs sweep(*this) on a worker thread; returns once it has returned. An exception thrown by
    // the sweep comes out here.
    void Run(const std::function<void(SweepProgress&)>& sweep);

    // Called by the sweep on its own thread.
    bool Proceed(std::uint64_t pointsDone, double pointsExpected) override;

    // Stops the sweep at its next check, as "Annulla" does. Any thread.
    void Cancel() { cancelled_ = true; }

    // Whether a bar can show how far a sweep has come.
    static bool EndForeseeable(std::uint64_t pointsDone, double pointsExpected);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The progress dialog or something it owns: its button, its shortcut.
    bool InDialog(const QObject* object) const;
    void ShowProgress();
    void ShowDialog();

    QWidget* window_;
    ClientArea* chart_;
    QRect chartRect_;
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> pointsDone_{0};
    std::atomic<double> pointsExpected_{0};
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace lchp
