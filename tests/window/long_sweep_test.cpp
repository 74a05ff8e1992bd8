// A long sweep seen from the window: it keeps painting and answering, takes no other input,
// stops on Esc, "Annulla" and a close request, and shows its progress over the chart.

#include "find_control.h"
#include "window/form1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>

using namespace lchp;

namespace {

constexpr QRgb kBluePixel = qRgb(0, 0, 255);
constexpr QRgb kRedPixel = qRgb(255, 0, 0);
// The chart rectangle (0, 0) to (9200, 6400) twips, in pixels of the client area.
const QRect kChartPixels(0, 0, 614, 427);

std::int64_t SteadyNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

class LongSweepTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void dialogStandsOverTheChartWithAShortTitle();
    void sweepWithoutAForeseeableEndShowsABusyBar_data();
    void sweepWithoutAForeseeableEndShowsABusyBar();
    void otherControlsTakeNoInputWhileItRuns();
    void escStopsItBeforeTheDialogShows();
    void closeRequestStopsAnEndlessSweepAndCloses();

private:
    template <typename T> T* Control(const char* name) { return FindControl<T>(form_.get(), name); }
    void Design(const QString& Fmax, const QString& Passo);
    // Clicks the button; once the progress dialog shows, calls whileRunning with it, and then
    // presses Esc on it unless whileRunning has ended the sweep. A sweep still running after
    // ten seconds is cancelled so that a fault fails the test instead of hanging it. Returns
    // whether the dialog showed.
    bool ClickAndWatch(const char* button,
                       const std::function<void(QProgressDialog&)>& whileRunning);
    int PixelsOf(QRgb colour);

    std::unique_ptr<Form1> form_;
};

void LongSweepTest::init() {
    form_ = std::make_unique<Form1>();
    form_->resize(1000, 740);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void LongSweepTest::cleanup() {
    form_.reset();
}

void LongSweepTest::Design(const QString& Fmax, const QString& Passo) {
    const QString texts[] = {QStringLiteral("1000"), QStringLiteral("8"), Fmax, Passo};
    const char* boxes[] = {"Text1", "Text2", "Text3", "Text4"};
    for (int i = 0; i < 4; ++i) {
        Control<QLineEdit>(boxes[i])->setText(texts[i]);
    }
}

bool LongSweepTest::ClickAndWatch(const char* button,
                                  const std::function<void(QProgressDialog&)>& whileRunning) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* dialog = form_->findChild<QProgressDialog*>(QStringLiteral("SweepProgress"));
        if (seen || dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        seen = true;
        QPointer<QProgressDialog> guard(dialog);
        whileRunning(*dialog);
        if (guard) {
            QTest::keyClick(guard, Qt::Key_Escape);
        }
    });
    QTimer safety;
    safety.setSingleShot(true);
    connect(&safety, &QTimer::timeout, this, [&] {
        if (auto* dialog = form_->findChild<QProgressDialog*>(QStringLiteral("SweepProgress"))) {
            dialog->cancel();
        }
    });
    poll.start();
    safety.start(10000);
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
    return seen;
}

int LongSweepTest::PixelsOf(QRgb colour) {
    const QImage chart = Control<QWidget>("ClientArea")
                             ->grab(kChartPixels)
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            count += chart.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

void LongSweepTest::dialogStandsOverTheChartWithAShortTitle() {
    Design(QStringLiteral("1e9"), QStringLiteral("1"));
    const bool shown = ClickAndWatch("Command1", [&](QProgressDialog& dialog) {
        auto* client = Control<QWidget>("ClientArea");
        const QRect chart(client->mapToGlobal(kChartPixels.topLeft()), kChartPixels.size());
        const QRect frame = dialog.frameGeometry();
        QVERIFY(chart.contains(frame));
        for (const char* name : {"Command1", "Command2", "Command3"}) {
            auto* button = Control<QPushButton>(name);
            QVERIFY2(!frame.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())),
                     name);
        }
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Calcolo"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
        // A modal dialog would keep the window manager's close request from the window.
        QCOMPARE(dialog.windowModality(), Qt::NonModal);
        QCOMPARE(dialog.maximum(), 1000);
    });
    QVERIFY(shown);
}

void LongSweepTest::sweepWithoutAForeseeableEndShowsABusyBar_data() {
    QTest::addColumn<QString>("Fmax");
    QTest::addColumn<QString>("Passo");
    QTest::newRow("endless in practice") << QStringLiteral("1e20") << QStringLiteral("1e-3");
    QTest::newRow("step lost in the rounding of f")
        << QStringLiteral("1e300") << QStringLiteral("1");
    QTest::newRow("more points than a bar can show")
        << QStringLiteral("5000") << QStringLiteral("1e-9");
}

void LongSweepTest::sweepWithoutAForeseeableEndShowsABusyBar() {
    QFETCH(QString, Fmax);
    QFETCH(QString, Passo);
    Design(Fmax, Passo);
    const bool shown = ClickAndWatch("Command1", [&](QProgressDialog& dialog) {
        // The count shows from the first refresh after the dialog; let a few pass.
        QTest::qWait(100);
        QCOMPARE(dialog.minimum(), 0);
        QCOMPARE(dialog.maximum(), 0);
        QVERIFY2(dialog.labelText().contains(QStringLiteral("punti calcolati")),
                 qPrintable(dialog.labelText()));
    });
    QVERIFY(shown);
}

void LongSweepTest::otherControlsTakeNoInputWhileItRuns() {
    Design(QStringLiteral("1e9"), QStringLiteral("1"));
    auto* fo = Control<QLineEdit>("Text1");
    const bool shown = ClickAndWatch("Command1", [&](QProgressDialog&) {
        QTest::mouseClick(Control<QPushButton>("Command3"), Qt::LeftButton);
        QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
        QTest::keyClicks(fo, QStringLiteral("99"));
        QTest::keyClick(form_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    });
    QVERIFY(shown);
    // Reset did not wipe the points drawn so far, the text did not change, the phase did not run.
    QVERIFY(PixelsOf(kBluePixel) > 0);
    QCOMPARE(fo->text(), QStringLiteral("1000"));
    QCOMPARE(PixelsOf(kRedPixel), 0);
    // Afterwards the window is as usable as before.
    QTest::mouseClick(Control<QPushButton>("Command3"), Qt::LeftButton);
    QCOMPARE(PixelsOf(kBluePixel), 0);
}

void LongSweepTest::escStopsItBeforeTheDialogShows() {
    Design(QStringLiteral("1e9"), QStringLiteral("1"));
    QTimer::singleShot(50, this, [&] { QTest::keyClick(form_.get(), Qt::Key_Escape); });
    const std::int64_t start = SteadyNowUs();
    bool shown = false;
    QTimer poll;
    poll.setInterval(10);
    connect(&poll, &QTimer::timeout, this, [&] {
        shown = shown || form_->findChild<QProgressDialog*>(QStringLiteral("SweepProgress"));
    });
    poll.start();
    QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
    qInfo("a 10^9-point sweep returned %.1f ms after its click, Esc at 50 ms",
          static_cast<double>(SteadyNowUs() - start) / 1000);
    QVERIFY(!shown);
    QVERIFY(PixelsOf(kBluePixel) > 0);
}

void LongSweepTest::closeRequestStopsAnEndlessSweepAndCloses() {
    Design(QStringLiteral("1e20"), QStringLiteral("1e-3"));
    std::int64_t requestedAt = 0;
    const bool shown = ClickAndWatch("Command1", [&](QProgressDialog&) {
        // As the window manager asks: a close event for the window itself.
        requestedAt = SteadyNowUs();
        QCloseEvent close;
        QCoreApplication::sendEvent(form_->windowHandle(), &close);
    });
    const std::int64_t returnedAt = SteadyNowUs();
    QVERIFY(shown);
    qInfo("an endless sweep returned %.1f ms after the close request",
          static_cast<double>(returnedAt - requestedAt) / 1000);
    QTRY_VERIFY(!form_->isVisible());
}

QTEST_MAIN(LongSweepTest)
#include "long_sweep_test.moc"
