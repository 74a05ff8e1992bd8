// Click-to-curve time of the real window: types a design of N points (Fo 1000, R 8, Fmax N,
// Passo 1), clicks "Ampiezza" as a person would and times until the finished curve has been
// painted on the screen. Run it on a display (for example under Xvfb) next to sweep_bench's
// AmplitudeSweepRaster/N figure.

#include "points_argument.h"
#include "window/form1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const auto argument = PointsArgument(argc, argv);
    if (!argument) {
        return 2;
    }
    const double points = *argument;
    lchp::Form1 form;
    form.showMaximized();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "the window did not show\n");
        return 1;
    }
    const char* boxes[] = {"Text1", "Text2", "Text3", "Text4"};
    const QString texts[] = {QStringLiteral("1000"), QStringLiteral("8"),
                             QString::number(points, 'g', 17), QStringLiteral("1")};
    for (int i = 0; i < 4; ++i) {
        form.findChild<QLineEdit*>(QLatin1String(boxes[i]))->setText(texts[i]);
    }
    auto* amplitude = form.findChild<QPushButton*>(QStringLiteral("Command1"));
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(amplitude, Qt::LeftButton);
    const qint64 swept = clock.nsecsElapsed();
    // What the window asked to repaint, painted and handed to the display as its event loop
    // would next do; a repaint of the whole window would time more than the window paints.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    const qint64 painted = clock.nsecsElapsed();
    std::printf("%.0f points: click returned after %.1f ms, curve painted after %.1f ms\n", points,
                static_cast<double>(swept) / 1e6, static_cast<double>(painted) / 1e6);
    return 0;
}
