// A long sweep seen from the window: it keeps painting and answering, takes no other input,
// stops on Esc, "Annulla" and a close request, shows its progress over the chart and repaints
// only what it drew.

#include "find_control.h"
#include "window/client_area.h"
#include "window/form1.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegion>
#include <QTimer>
#include <QtTest>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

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

// Keeps the region of every paint event the client area gets while recording.
class PaintRecorder final : public QObject {
public:
    explicit PaintRecorder(QWidget* client) : client_(client) { qApp->installEventFilter(this); }

    bool recording = false;
    // Starts recording as the sweep's progress dialog shows, just after its first refresh has
    // asked for a repaint.
    bool startWithDialog = false;
    std::vector<QRegion> painted;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (startWithDialog && event->type() == QEvent::Show &&
            watched->objectName() == QLatin1String("SweepProgress")) {
            recording = true;
        }
        if (recording && watched == client_ && event->type() == QEvent::Paint) {
            painted.push_back(static_cast<QPaintEvent*>(event)->region());
        }
        return false;
    }

private:
    QObject* client_;
};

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
    void repaintsDuringTheSweepCoverOnlyTheNewPoints();
    void repaintAtTheEndCoversOnlyWhatChanged();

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
    // Where the controls stand: each repaints itself and what lies under it.
    QRegion Controls();
    // The client area's pixels as the sweeps draw them.
    std::vector<Colour> SurfacePixels();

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

QRegion LongSweepTest::Controls() {
    QRegion region;
    for (const QWidget* control :
         Control<QWidget>("ClientArea")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        region += control->geometry();
    }
    return region;
}

std::vector<Colour> LongSweepTest::SurfacePixels() {
    const RasterSurface& surface = Control<ClientArea>("ClientArea")->Raster();
    std::vector<Colour> pixels;
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = 0; px < surface.Width(); ++px) {
            pixels.push_back(surface.PixelAt(px, py));
        }
    }
    return pixels;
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

void LongSweepTest::repaintsDuringTheSweepCoverOnlyTheNewPoints() {
    // A column of the chart every 1.6 million points: seconds to cross a few.
    Design(QStringLiteral("1e9"), QStringLiteral("1"));
    PaintRecorder recorder(Control<QWidget>("ClientArea"));
    recorder.startWithDialog = true;
    // The repaints of the chart; the button clicked repaints itself too.
    const auto chartPaints = [&] {
        std::vector<QRegion> paints;
        for (const QRegion& painted : recorder.painted) {
            if (painted.intersects(ClientArea::ChartRect())) {
                paints.push_back(painted);
            }
        }
        return paints;
    };
    const bool shown = ClickAndWatch("Command1", [&](QProgressDialog&) {
        QTRY_VERIFY_WITH_TIMEOUT(chartPaints().size() >= 3, 8000);
    });
    QVERIFY(shown);
    // The curve's last column so far.
    const RasterSurface& surface = Control<ClientArea>("ClientArea")->Raster();
    int reached = -1;
    for (int py = 0; py < surface.Height(); ++py) {
        for (int px = reached + 1; px < surface.Width(); ++px) {
            if (surface.PixelAt(px, py) == kBlue) {
                reached = px;
            }
        }
    }
    QVERIFY(reached >= 0);
    QRegion allowed = Controls();
    allowed += QRect(0, 0, reached + 1, surface.Height());
    // The first refresh also shows the grid drawn again at the click; the later ones show only
    // what the sweep drew since.
    const std::vector<QRegion> paints = chartPaints();
    for (std::size_t i = 1; i < paints.size(); ++i) {
        QVERIFY2((paints[i] - allowed).isEmpty(), "a repaint took in more than the curve drew");
    }
}

void LongSweepTest::repaintAtTheEndCoversOnlyWhatChanged() {
    Design(QStringLiteral("5000"), QStringLiteral("1"));
    // The first click sets the value captions, so that the second changes no control's size;
    // Reset wipes the curve for the second to draw again.
    QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
    QTest::mouseClick(Control<QPushButton>("Command3"), Qt::LeftButton);
    QTest::qWait(100);
    const std::vector<Colour> before = SurfacePixels();
    PaintRecorder recorder(Control<QWidget>("ClientArea"));
    recorder.recording = true;
    QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
    QCoreApplication::processEvents();
    recorder.recording = false;
    QRegion everything;
    for (const QRegion& painted : recorder.painted) {
        everything += painted;
    }
    const int width = Control<ClientArea>("ClientArea")->Raster().Width();
    QRegion allowed = Controls();
    allowed +=
        QRect(0, 0, ClientArea::ChartRect().width(), Control<QWidget>("ClientArea")->height());
    QVERIFY((everything - allowed).isEmpty());
    // Every pixel the click changed shows.
    const std::vector<Colour> after = SurfacePixels();
    QCOMPARE(after.size(), before.size());
    bool changed = false;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (after[i] == before[i]) {
            continue;
        }
        const QPoint pixel(static_cast<int>(i % width), static_cast<int>(i / width));
        changed = true;
        QVERIFY2(everything.contains(pixel), "a pixel the sweep drew was not repainted");
    }
    QVERIFY(changed);
}

QTEST_MAIN(LongSweepTest)
#include "long_sweep_test.moc"
