#pragma once

#include <QPoint>
#include <array>
#include <cstddef>
#include <optional>

class QCPAxis;
class QCustomPlot;
class QKeyEvent;
class QMouseEvent;

namespace lchp {

// The marker a click on the plot places: 0 (M1) for the left button, 1 (M2) for the right one;
// nullopt for another button, a release off the axis rectangle, or a drag (the pointer moved more
// than a few pixels since pressAt).
std::optional<std::size_t> ClickedMarker(const QCustomPlot& plot, QPoint pressAt,
                                         const QMouseEvent& release);

// Moves M1, or M2 with Shift, one step along the frequency axis for the right or left arrow key
// (ten with Ctrl), placing it in the view first if it is not there; false, and nothing moved,
// for any other key. Frequencies in Hz.
bool StepMarkerByKey(std::array<std::optional<double>, 2>& markers, const QKeyEvent& key,
                     const QCPAxis& frequencyAxis, bool logarithmic);

} // namespace lchp
