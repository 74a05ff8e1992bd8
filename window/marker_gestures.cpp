#include "window/marker_gestures.h"

#include "analysis/ladder_markers.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <qcustomplot.h>

namespace lchp {

std::optional<std::size_t> ClickedMarker(const QCustomPlot& plot, QPoint pressAt,
                                         const QMouseEvent& release) {
    constexpr int kClickSlack = 3; // pixels the pointer may move in a click that is not a drag
    if ((release.pos() - pressAt).manhattanLength() > kClickSlack ||
        !plot.axisRect()->rect().contains(release.pos())) {
        return std::nullopt;
    }
    if (release.button() == Qt::LeftButton) {
        return 0;
    }
    if (release.button() == Qt::RightButton) {
        return 1;
    }
    return std::nullopt;
}

bool StepMarkerByKey(std::array<std::optional<double>, 2>& markers, const QKeyEvent& key,
                     const QCPAxis& frequencyAxis, bool logarithmic) {
    const int direction = key.key() == Qt::Key_Right ? 1 : key.key() == Qt::Key_Left ? -1 : 0;
    if (direction == 0) {
        return false;
    }
    std::optional<double>& marker = markers[key.modifiers() & Qt::ShiftModifier ? 1 : 0];
    const QCPRange view = frequencyAxis.range();
    marker = MarkerAfterKey(marker, view.lower, view.upper, logarithmic, direction > 0,
                            (key.modifiers() & Qt::ControlModifier) != 0);
    return true;
}

} // namespace lchp
