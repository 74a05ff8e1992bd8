#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QWidget;

namespace lchp {

struct AnalysisDesign;
struct LadderAnalysisDesign;

// "Analisi" as the main window drives it.
class AnalysisWindowHandle {
public:
    virtual ~AnalysisWindowHandle() = default;
    // The window itself, a child window of the main window that deletes it.
    virtual QWidget* Window() = 0;
    virtual void SetDesign(const AnalysisDesign& design) = 0;
    // Shows the page of a ladder designed in "Progetto".
    virtual void ShowLadder(const LadderAnalysisDesign& design) = 0;
    // Offered in the window's menu too (the way to "Progetto").
    virtual void AddExtraActions(const QList<QAction*>& actions) = 0;
    // For a hidden window: makes it on the window system, unmapped, and draws it once off the
    // screen at its present size, so that showing it only maps it and paints what is ready.
    // Nothing shows.
    virtual void DrawAhead() = 0;
    // For a window that has never shown: its frame's top left on the screen and its size
    // inside the frame.
    virtual void PlaceUnshown(QPoint frameTopLeft, QSize size) = 0;
};

// "Progetto" as the main window drives it.
class DesignWindowHandle {
public:
    virtual ~DesignWindowHandle() = default;
    // The window itself, a child window of the main window that deletes it.
    virtual QWidget* Window() = 0;
    // Opens the design file at path, or shows the message saying why not.
    virtual void OpenFile(const QString& path) = 0;
    // Whether the window may close, after asking about unsaved changes if there are any.
    virtual bool MayClose() = 0;
};

// The windows beyond the main one, and the pictures drawn from their vector files where the build
// stored none for the screen. They live in a module of their own, with the plot, printing and SVG
// libraries they need, which the program loads once its first frame is on the screen: the start
// does not wait for those libraries.
class WindowsModule {
public:
    using Analyze = std::function<void(const LadderAnalysisDesign&)>;

    virtual ~WindowsModule() = default;
    virtual AnalysisWindowHandle* MakeAnalysisWindow(QWidget* parent) = 0;
    // "Progetto", which hands each ladder to analyze on "Analizza".
    virtual DesignWindowHandle* MakeDesignWindow(QWidget* parent, Analyze analyze) = 0;
    virtual QImage DrawAppIcon(const QString& svgFile, int side) = 0;
    virtual QImage DrawSchematic(const QString& svgFile, qreal pixelRatio) = 0;
};

// The windows module: the one linked into the program where one is (SetLinkedWindows), else the
// module file, loaded at the first call. Null when it cannot be loaded, with the reason, in
// Italian and naming the file, in *error; later calls give the same answer.
WindowsModule* Windows(QString* error);

// Makes Windows() give the module linked into the program, which then loads no module file.
void SetLinkedWindows(WindowsModule* windows);

// Tells the user, in a message over parent that does not wait for an answer, that the window
// named title cannot open, and why.
void SayCannotOpen(QWidget* parent, const QString& title, const QString& error);

// The module file: the first of the directories that holds one, loaded, and its entry point's
// answer; null with the reason in *error. For Windows(), and for testing what goes wrong.
WindowsModule* LoadWindowsModule(const QStringList& directories, QString* error);

} // namespace lchp
