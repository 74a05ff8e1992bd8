#pragma once

#include <QRect>
#include <QSize>

namespace lchp {

// Where the analysis window opens (its frame, in screen coordinates): beside the main window
// (right of it, else left), else over the main window's chart between its left edge and the
// inputs, else wherever it fits; always inside available (the screen's area without panels) and
// never over inputs where any of those places has room for minimum. The size is preferred, cut
// to the room there. inputs is the main window's text boxes, selectors and buttons, united.
QRect AnalysisPlacement(const QRect& available, const QRect& mainFrame, const QRect& inputs,
                        const QSize& preferred, const QSize& minimum);

} // namespace lchp
