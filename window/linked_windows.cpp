/*
 * Supplies the windows through one static Linked object: it builds the analysis and design windows
 * directly and hands icon and schematic drawing to the free functions of the same names. A design
 * window's AnalyzeRequested signal is forwarded to the analyze callback, which the connected
 * lambda owns.
 */
#include "window/linked_windows.h"

#include "window/analysis_window.h"
#include "window/design_window.h"
#include "window/svg_pictures.h"

#include <utility>

namespace lchp {

namespace {

class Linked final : public WindowsModule {
public:
    AnalysisWindowHandle* MakeAnalysisWindow(QWidget* parent) override {
        return new AnalysisWindow(parent);
    }
    DesignWindowHandle* MakeDesignWindow(QWidget* parent, Analyze analyze) override {
        auto* window = new DesignWindow(parent);
        // The window is the context object, so the connection, and the moved-in callback with it,
        // ends when the window is destroyed.
        QObject::connect(window, &DesignWindow::AnalyzeRequested, window,
                         [analyze = std::move(analyze)](const LadderAnalysisDesign& design) {
                             analyze(design);
                         });
        return window;
    }
    QImage DrawAppIcon(const QString& svgFile, int side) override {
        return lchp::DrawAppIcon(svgFile, side);
    }
    QImage DrawSchematic(const QString& svgFile, qreal pixelRatio) override {
        return lchp::DrawSchematic(svgFile, pixelRatio);
    }
};

} // namespace

WindowsModule& LinkedWindows() {
    // Made on the first call; every call returns the same object.
    static Linked linked;
    return linked;
}

} // namespace lchp
