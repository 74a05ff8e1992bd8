#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace lchp {

// Kept out of the main window's includes, which need nothing of the synthesis.
struct LadderAnalysisDesign;

class DesignWindowHandle;

// Opens the window "Progetto" beside the main window, by its action (in the chart's menu and the
// analysis window) or Ctrl+Shift+P, and hands its "Analizza" on to analyze. The window is made on
// first opening and closes with the main window, which asks first about the design's unsaved
// changes. A design file dropped on the main window opens in it. Where the windows module cannot
// be loaded, opening says why.
class DesignLauncher final : public QObject {
    Q_OBJECT

public:
    using Analyze = std::function<void(const LadderAnalysisDesign&)>;

    DesignLauncher(QWidget* window, Analyze analyze);

    QAction* OpenAction() const { return open_; }
    // Whether the window is open (the windows module may fail to load, which it then says).
    bool Open();
    // Opens "Progetto" with the design file at path, or with the message saying why not.
    void OpenFile(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    Analyze analyze_;
    QAction* open_;
    // The window "Progetto", or null while it is not made (or was deleted).
    DesignWindowHandle* Design() const;

    QPointer<QWidget> designWindow_; // the window of design_, which tells it is alive
    DesignWindowHandle* design_ = nullptr;
};

} // namespace lchp
