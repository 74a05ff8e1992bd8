#pragma once

#include <QObject>
#include <qcustomplot.h>

namespace lchp {

// Replots a plot only where it can be seen. A request made while the plot is hidden (its window
// not shown yet, its page not the current one) waits, and is carried out once, at the plot's
// first paint after it shows, unless the plot has replotted meanwhile (as QCustomPlot does on a
// resize): a window that is being built and shown draws its plot once. The plot draws all its
// layers into one buffer.
class PlotRefresh final : public QObject {
public:
    explicit PlotRefresh(QCustomPlot* plot);

    void Request(QCustomPlot::RefreshPriority priority = QCustomPlot::rpRefreshHint);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCustomPlot* plot_;
    bool waiting_; // a replot was asked for, or the plot has never been drawn
};

} // namespace lchp
