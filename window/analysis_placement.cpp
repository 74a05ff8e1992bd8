#include "window/analysis_placement.h"

#include <algorithm>
#include <array>

namespace lchp {

namespace {

constexpr int kGap = 8; // between the windows, and from the inputs

// The largest rectangle of at most preferred inside room, at room's top left; empty when room
// cannot hold minimum.
QRect Within(const QRect& room, const QSize& preferred, const QSize& minimum) {
    if (room.width() < minimum.width() || room.height() < minimum.height()) {
        return {};
    }
    return {room.topLeft(), preferred.boundedTo(room.size())};
}

} // namespace

QRect AnalysisPlacement(const QRect& available, const QRect& mainFrame, const QRect& inputs,
                        const QSize& preferred, const QSize& minimum) {
    const int top = std::clamp(mainFrame.top(), available.top(), available.bottom());
    const int height = available.bottom() - top + 1;
    const std::array<QRect, 3> rooms{
        // Right of the main window, then left of it, then over its chart up to the inputs.
        QRect(mainFrame.right() + 1 + kGap, top, available.right() - mainFrame.right() - kGap,
              height),
        QRect(available.left(), top, mainFrame.left() - kGap - available.left(), height),
        QRect(std::max(mainFrame.left(), available.left()), available.top(),
              inputs.left() - kGap - std::max(mainFrame.left(), available.left()),
              available.height()),
    };
    for (const QRect& room : rooms) {
        const QRect inside = room.intersected(available);
        if (const QRect placed = Within(inside, preferred, minimum); !placed.isEmpty()) {
            // Beside on the left, the window stands against the main window.
            return room == rooms[1] ? placed.translated(inside.width() - placed.width(), 0)
                                    : placed;
        }
    }
    // No room spares the inputs: the largest size the screen holds, at its top left.
    return {available.topLeft(), preferred.boundedTo(available.size())};
}

} // namespace lchp
