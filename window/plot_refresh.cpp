#include "window/plot_refresh.h"

#include <QCoreApplication>
#include <QEvent>

namespace lchp {

PlotRefresh::PlotRefresh(QCustomPlot* plot) : QObject(plot), plot_(plot), waiting_(true) {
    // A new plot queues a replot of its own, which would draw it while it is still hidden: it is
    // drawn instead when it first shows.
    QCoreApplication::removePostedEvents(plot_, QEvent::MetaCall);
    // One paint buffer for every layer. Nothing is drawn on the top layer, whose buffer of its
    // own would be cleared at every replot and blended over the plot at every paint.
    plot_->layer(QStringLiteral("overlay"))->setMode(QCPLayer::lmLogical);
    plot_->installEventFilter(this);
    connect(plot_, &QCustomPlot::afterReplot, this, [this] { waiting_ = false; });
}

void PlotRefresh::Request(QCustomPlot::RefreshPriority priority) {
    if (plot_->isVisible()) {
        plot_->replot(priority);
    } else {
        waiting_ = true;
    }
}

bool PlotRefresh::eventFilter(QObject* watched, QEvent* event) {
    if (watched != plot_) {
        return QObject::eventFilter(watched, event);
    }
    // A hidden plot resized (as a window's layout settles before it shows) takes its new size
    // without the replot QCustomPlot makes on a resize.
    if (event->type() == QEvent::Resize && !plot_->isVisible()) {
        plot_->setViewport(plot_->rect());
        waiting_ = true;
        return true;
    }
    // Drawn at its first paint after the wait, when every layout of the showing window has
    // settled: what is drawn is painted at once.
    if (event->type() == QEvent::Paint && waiting_) {
        plot_->replot(QCustomPlot::rpQueuedRefresh);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
