// Cold start to the first frame of the main window, for scripts/measure_frames.sh: prints the
// steady clock (CLOCK_MONOTONIC, nanoseconds) at the first frame and quits; the script compares it
// with the moment it started the process. Built twice: as the program starts (START_PROGRAM), and
// as a minimal Qt Widgets program showing one maximised window with a label, the yardstick.

#include "settle_clock.h"

#include <QApplication>
#include <QLabel>
#include <cstdio>

#ifdef START_PROGRAM
#include "window/program_start.h"
#endif

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SettleClock clock([](const QWidget&) { return true; });
    clock.Start();
#ifdef START_PROGRAM
    const auto window = lchp::StartProgram(application);
#else
    const auto window = std::make_unique<QLabel>(QStringLiteral("Filtri passa-alto LC"));
    window->showMaximized();
#endif
    SettleClock::RunFor(1000);
    const auto at = clock.FirstFrameAt();
    if (!at) {
        std::fprintf(stderr, "no frame within a second\n");
        return 1;
    }
    std::printf("first_frame_steady_ns %lld\n",
                static_cast<long long>(at->time_since_epoch().count()));
    return 0;
}
