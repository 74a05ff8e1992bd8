#include "window/show_maximised.h"

#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace lchp {

namespace {

// Window managers answer within a few milliseconds; a slow one that answers later still
// maximises the window, over the geometry set here.
constexpr int kWindowManagerWaitMs = 500;

} // namespace

void ShowMaximised(QWidget& window) {
    const QSize restored = window.size();
    window.showMaximized();
    QTimer::singleShot(kWindowManagerWaitMs, &window, [&window, restored] {
        // Still flagged maximised at the restored size: the request went unanswered.
        if (window.isMaximized() && window.size() == restored && window.screen() != nullptr) {
            window.setGeometry(window.screen()->availableGeometry());
        }
    });
}

} // namespace lchp
