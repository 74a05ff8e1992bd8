// Frames as the user sees them, on a real display (the script scripts/measure_frames.sh runs this
// under Xvfb and openbox):
//   frame_clock wheel WIDTH   wheel notches on the plot of "Analisi", the plot WIDTH pixels wide:
//                             per notch, the milliseconds until the screen has settled and the
//                             count of replots
//   frame_clock open          Ctrl+Shift+A in the main window: milliseconds to the first frame of
//                             "Analisi" and to its settling, and the replots on the way
//   frame_clock open-unprepared  the same, the analysis window made at the shortcut rather than
//                             while the program was idle
//   frame_clock open-minimal  the same shortcut opening a window of the same size with one label:
//                             the yardstick
// Each line printed is "name value"; the script takes medians over runs.

#include "replot_counter.h"
#include "settle_clock.h"
#include "window/analysis_window.h"
#include "window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kSettleMs = 400;
constexpr int kNotches = 12;

double Ms(std::optional<qint64> nanoseconds) {
    return nanoseconds ? static_cast<double>(*nanoseconds) / 1e6 : -1;
}

bool InAnalysis(const QWidget& widget) {
    return widget.window()->inherits("lchp::AnalysisWindow");
}

// One wheel notch at the plot's centre, as the window system delivers it.
void Notch(QWidget& plot, int delta) {
    const QPointF at(plot.width() / 2.0, plot.height() / 2.0);
    QWheelEvent event(at, plot.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&plot, &event);
}

int Wheel(int width) {
    SettleClock clock(InAnalysis);
    ReplotCounter replots(InAnalysis);
    lchp::AnalysisWindow window;
    window.SetDesign({false, 2, 1e6, 50, 3.981e-6, 1.592e-9});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        return 1;
    }
    auto* plot = window.findChild<QCustomPlot*>(QStringLiteral("AnalysisPlot"));
    // The side panel and the frame take some width: widen until the plot has the width asked.
    for (int attempt = 0; attempt < 3 && plot->width() != width; ++attempt) {
        window.resize(window.width() + width - plot->width(), window.height());
        SettleClock::RunFor(kSettleMs);
    }
    if (plot->width() != width) {
        std::fprintf(stderr, "the plot is %d pixels wide, not %d\n", plot->width(), width);
        return 1;
    }
    for (int notch = 0; notch < kNotches; ++notch) {
        clock.Start();
        replots.Reset();
        Notch(*plot, notch % 2 == 0 ? 120 : -120);
        SettleClock::RunFor(kSettleMs);
        std::printf("wheel_settle_ms %.3f\nwheel_replots %d\n", Ms(clock.Settled()),
                    replots.Replots());
    }
    return 0;
}

// Ctrl+Shift+A in the window, then the event loop until everything it set off has settled.
// Returns the nanoseconds the shortcut's handler took.
qint64 PressOpenShortcut(QWidget& window) {
    QElapsedTimer handler;
    handler.start();
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    const qint64 handled = handler.nsecsElapsed();
    SettleClock::RunFor(2 * kSettleMs);
    return handled;
}

void Type(lchp::Form1& form, const char* box, const char* text) {
    form.findChild<QLineEdit*>(QLatin1String(box))->setText(QLatin1String(text));
}

// unprepared: the analysis window the program makes while idle is deleted first, so that the
// shortcut makes it.
int Open(bool unprepared) {
    SettleClock clock(InAnalysis);
    ReplotCounter replots(InAnalysis);
    lchp::Form1 form;
    form.showMaximized();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    // A design to analyse, as a user has one before opening the analysis.
    Type(form, "Text1", "1000000");
    Type(form, "Text2", "50");
    Type(form, "Text3", "5000000");
    Type(form, "Text4", "10000");
    QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    SettleClock::RunFor(kSettleMs);
    if (unprepared) {
        delete form.findChild<lchp::AnalysisWindow*>();
        SettleClock::RunFor(kSettleMs);
    }
    clock.Start();
    replots.Reset();
    const qint64 handled = PressOpenShortcut(form);
    const char* name = unprepared ? "open_unprepared" : "open";
    std::printf("%s_handler_ms %.3f\n%s_first_frame_ms %.3f\n%s_settled_ms %.3f\n%s_replots %d\n",
                name, Ms(handled), name, Ms(clock.FirstFrame()), name, Ms(clock.Settled()), name,
                replots.Replots());
    return clock.FirstFrame() ? 0 : 1;
}

int OpenMinimal() {
    QWidget launcher;
    SettleClock clock([&launcher](const QWidget& widget) { return widget.window() != &launcher; });
    QWidget* opened = nullptr;
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A), &launcher);
    QObject::connect(shortcut, &QShortcut::activated, &launcher, [&opened] {
        opened = new QWidget;
        opened->setAttribute(Qt::WA_DeleteOnClose);
        auto* layout = new QVBoxLayout(opened);
        layout->addWidget(new QLabel(QStringLiteral("Analisi"), opened));
        opened->resize(1100, 760);
        opened->show();
    });
    launcher.showMaximized();
    if (!QTest::qWaitForWindowExposed(&launcher)) {
        return 1;
    }
    SettleClock::RunFor(kSettleMs);
    clock.Start();
    const qint64 handled = PressOpenShortcut(launcher);
    std::printf("open_minimal_handler_ms %.3f\nopen_minimal_first_frame_ms %.3f\n", Ms(handled),
                Ms(clock.FirstFrame()));
    delete opened;
    return clock.FirstFrame() ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const std::string what = argc >= 2 ? argv[1] : "";
    if (what == "wheel" && argc == 3) {
        return Wheel(std::atoi(argv[2]));
    }
    if (what == "open" && argc == 2) {
        return Open(false);
    }
    if (what == "open-unprepared" && argc == 2) {
        return Open(true);
    }
    if (what == "open-minimal" && argc == 2) {
        return OpenMinimal();
    }
    std::fprintf(stderr, "usage: %s wheel WIDTH | open | open-unprepared | open-minimal\n",
                 argv[0]);
    return 2;
}
