// The window "Analisi" driven as a person would, from the main window's inputs to the plot, its
// read-outs and the files it writes. Runs on the offscreen platform.

#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "analysis/level_convention.h"
#include "filter/cell_response.h"
#include "filter/design.h"
#include "filter/level_phase.h"
#include "find_control.h"
#include "window/analysis_placement.h"
#include "window/analysis_window.h"
#include "window/form1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <qcustomplot.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

using namespace lchp;

namespace {

QVector<double> Keys(const QCPGraph* graph) {
    QVector<double> keys;
    for (const QCPGraphData& point : *graph->data()) {
        keys.append(point.key);
    }
    return keys;
}

QVector<double> Values(const QCPGraph* graph) {
    QVector<double> values;
    for (const QCPGraphData& point : *graph->data()) {
        values.append(point.value);
    }
    return values;
}

bool SameBits(double a, double b) {
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

} // namespace

class AnalysisWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensBeforeAnyDesignWithAHint();
    void designedLadderPageIsMadeWhenFirstShown();
    void madeWhileIdleItOpensWithTheLatestDesign();
    void drawnAheadItOpensWithoutDrawingAgain();
    void mainWindowMovedAfterPreparingIsFollowed_data();
    void mainWindowMovedAfterPreparingIsFollowed();
    void opensByShortcutAndDoubleClickAndFollowsEachClick();
    void plottedCurvesAreTheClassicFormulasAndTheLadder();
    void standardSeriesIsChosenInTheWindow();
    void zoomRecomputesAtThePlotsResolution();
    void legendSwitchesCurvesAndTheTracerReadsTheVisibleOnes();
    void markersShowTheirDifferences();
    void exportsEachKind_data();
    void exportsEachKind();
    void exportedNetlistRunsInTheSimulatorOverTheView();
    void unwritablePathGivesOneMessageAndNoFile();
    void badDesignsAreMarkedNotComputable_data();
    void badDesignsAreMarkedNotComputable();
    void fullDiskKeepsTheUsersFile_data();
    void fullDiskKeepsTheUsersFile();
    void typedNameIsTheFileAskedAbout_data();
    void typedNameIsTheFileAskedAbout();
    void longWheelSequencesStayWithinTheShowableRange();
    void whereTheLevelFailsThePhaseAndDelayFailToo();
    void netlistOfAViewBelowZeroBlamesTheView();
    void markersBelowZeroGoWithTheLogarithmicAxis();
    void placementKeepsOffTheInputs_data();
    void placementKeepsOffTheInputs();
    void opensInsideTheScreenAndClosesByKey();
    void markersMoveWithTheKeyboard();
    void everyControlHasItsOwnAccessKey();
    void axisLabelsNeitherOverlapNorUseAHyphen_data();
    void axisLabelsNeitherOverlapNorUseAHyphen();

private:
    void Type(const char* box, const QString& text);
    void Amplitude(const QString& Fo, const QString& R, const QString& type, const QString& cells);
    AnalysisWindow* OpenWithShortcut();
    QCustomPlot* Plot() { return FindControl<QCustomPlot>(analysis_, "AnalysisPlot"); }
    QCPGraph* Graph(Curve curve) { return Plot()->graph(static_cast<int>(curve)); }
    // The pixel at frequency f on the plot, halfway down.
    QPoint PixelAt(double f);
    // The pointer moving over the plot with no button held. QTest::mouseMove only moves the
    // cursor on this platform, which reaches no widget.
    void MoveTo(QPoint at);
    // notches of the wheel over the middle of the plot, one event each; negative ones zoom out.
    void Wheel(int notches, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The export menu's entry whose text begins with start.
    QAction* ExportAction(const QString& start);

    std::unique_ptr<Form1> form_;
    AnalysisWindow* analysis_ = nullptr;
};

void AnalysisWindowTest::init() {
    form_ = std::make_unique<Form1>();
    form_->resize(1000, 740);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    analysis_ = nullptr;
}

void AnalysisWindowTest::cleanup() {
    form_.reset(); // takes the analysis window along
}

void AnalysisWindowTest::Type(const char* box, const QString& text) {
    auto* edit = FindControl<QLineEdit>(form_.get(), box);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void AnalysisWindowTest::Amplitude(const QString& Fo, const QString& R, const QString& type,
                                   const QString& cells) {
    Type("Text1", Fo);
    Type("Text2", R);
    Type("Text3", QStringLiteral("0")); // designs without a sweep: the analysis needs none
    FindControl<QComboBox>(form_.get(), "Combo1")->setCurrentText(type);
    FindControl<QComboBox>(form_.get(), "Combo2")->setCurrentText(cells);
    QTest::mouseClick(FindControl<QPushButton>(form_.get(), "Command1"), Qt::LeftButton);
}

AnalysisWindow* AnalysisWindowTest::OpenWithShortcut() {
    QTest::keyClick(form_.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    analysis_ = form_->findChild<AnalysisWindow*>();
    if (analysis_ != nullptr && !QTest::qWaitForWindowExposed(analysis_)) {
        analysis_ = nullptr;
    }
    return analysis_;
}

QPoint AnalysisWindowTest::PixelAt(double f) {
    const QRect rect = Plot()->axisRect()->rect();
    return {static_cast<int>(std::lround(Plot()->xAxis->coordToPixel(f))), rect.center().y()};
}

void AnalysisWindowTest::MoveTo(QPoint at) {
    QMouseEvent move(QEvent::MouseMove, at, Plot()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Plot(), &move);
}

void AnalysisWindowTest::Wheel(int notches, Qt::KeyboardModifiers modifiers) {
    const QPoint centre = Plot()->axisRect()->rect().center();
    QWheelEvent wheel(centre, Plot()->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Plot(), &wheel);
}

QAction* AnalysisWindowTest::ExportAction(const QString& start) {
    for (QAction* action : FindControl<QPushButton>(analysis_, "Export")->menu()->actions()) {
        if (action->text().remove(QLatin1Char('&')).startsWith(start)) {
            return action;
        }
    }
    qFatal("no export entry %s", qPrintable(start));
}

void AnalysisWindowTest::opensBeforeAnyDesignWithAHint() {
    QVERIFY(OpenWithShortcut() != nullptr);
    QVERIFY(analysis_->isWindow());
    QCOMPARE(analysis_->windowTitle(), QStringLiteral("Analisi"));
    QVERIFY(!analysis_->isModal());
    QVERIFY2(analysis_->minimumSizeHint().width() <= 840,
             qPrintable(QString::number(analysis_->minimumSizeHint().width())));
    QVERIFY(analysis_->Curves().f.empty());
    QVERIFY(!FindControl<QPushButton>(analysis_, "Export")->isEnabled());
    for (int i = 0; i < Plot()->graphCount(); ++i) {
        QVERIFY(Plot()->graph(i)->data()->isEmpty());
    }
    auto* title = qobject_cast<QCPTextElement*>(Plot()->plotLayout()->element(0, 0));
    QVERIFY(title != nullptr);
    // The hint alone, broken into lines only where the plot is too narrow for it.
    QCOMPARE(title->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
             QStringLiteral("Nessun progetto: premere «Ampiezza» nella finestra principale per "
                            "calcolare L e C."));
}

void AnalysisWindowTest::designedLadderPageIsMadeWhenFirstShown() {
    QVERIFY(OpenWithShortcut() != nullptr);
    // Opening on the main window's page leaves the other page's plot unmade.
    QVERIFY(analysis_->findChild<QCustomPlot*>(QStringLiteral("LadderPlot")) == nullptr);

    auto* pages = FindControl<QTabWidget>(analysis_, "AnalysisPages");
    QTest::mouseClick(pages->tabBar(), Qt::LeftButton, {}, pages->tabBar()->tabRect(1).center());
    QCOMPARE(pages->currentIndex(), 1);
    auto* plot = FindControl<QCustomPlot>(analysis_, "LadderPlot");
    QVERIFY(plot->isVisible());
    // Drawn once, at its first paint, and laid out on the page with the rest of it.
    QSignalSpy drawn(plot, &QCustomPlot::afterReplot);
    QVERIFY(drawn.wait());
    QTest::qWait(50);
    QCOMPARE(drawn.count(), 1);
    const QWidget* page = pages->currentWidget();
    QVERIFY(page->rect().contains(QRect(plot->mapTo(page, QPoint(0, 0)), plot->size())));
    QVERIFY(plot->width() > page->width() / 2);
    QVERIFY(plot->axisRect()->width() > 0);
    auto* title = qobject_cast<QCPTextElement*>(plot->plotLayout()->element(0, 0));
    QVERIFY(title != nullptr);
    QVERIFY(title->text().startsWith(QStringLiteral("Nessun progetto")));
    for (const char* part : {"LadderTracer", "LadderMarkers", "LadderStandardValues"}) {
        QVERIFY2(FindControl<QLabel>(analysis_, part)->isVisible(), part);
    }
}

void AnalysisWindowTest::madeWhileIdleItOpensWithTheLatestDesign() {
    // Made, hidden, soon after the main window's first frame.
    QTRY_VERIFY(form_->findChild<AnalysisWindow*>() != nullptr);
    auto* prepared = form_->findChild<AnalysisWindow*>();
    QVERIFY(!prepared->isVisible());
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    // It takes the design while the user is idle, still hidden.
    QTRY_VERIFY(!prepared->Curves().f.empty());
    QVERIFY(!prepared->isVisible());
    // A design computed just before the opening is the one it opens with.
    Amplitude(QStringLiteral("455000"), QStringLiteral("600"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QCOMPARE(OpenWithShortcut(), prepared);
    auto* title = qobject_cast<QCPTextElement*>(Plot()->plotLayout()->element(0, 0));
    QVERIFY2(title->text().startsWith(QStringLiteral("Chebyschev, 2 cellule\nFo = 455,0 kHz")),
             qPrintable(title->text()));
    QCOMPARE(Plot()->xAxis->range().lower, 45500.0);
    QVERIFY(!analysis_->Curves().f.empty());
    QVERIFY(FindControl<QPushButton>(analysis_, "Export")->isEnabled());
}

void AnalysisWindowTest::drawnAheadItOpensWithoutDrawingAgain() {
    QTRY_VERIFY(form_->findChild<AnalysisWindow*>() != nullptr);
    auto* prepared = form_->findChild<AnalysisWindow*>();
    auto* plot = FindControl<QCustomPlot>(prepared, "AnalysisPlot");
    QSignalSpy drawnAhead(plot, &QCustomPlot::afterReplot);
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QTRY_VERIFY(!prepared->Curves().f.empty());
    QVERIFY(!prepared->isVisible());
    QCOMPARE(drawnAhead.count(), 1);
    const QSize placed = prepared->size();
    // Laid out at its place's size while hidden: the curves have the plot's resolution there.
    QCOMPARE(plot->viewport(), plot->rect());
    QCOMPARE(static_cast<int>(prepared->Curves().f.size()),
             static_cast<int>(std::ceil(plot->width() * prepared->devicePixelRatioF())) + 1);

    QSignalSpy replots(plot, &QCustomPlot::afterReplot);
    QCOMPARE(OpenWithShortcut(), prepared);
    QTest::qWait(100); // the paints and any replot the opening set off
    QCOMPARE(replots.count(), 0);
    QCOMPARE(prepared->size(), placed);
    // What shows is what a replot now draws: the buffer drawn ahead was neither stale nor of
    // another size.
    const QImage shown = plot->grab().toImage();
    plot->replot();
    QCOMPARE(plot->grab().toImage(), shown);
}

void AnalysisWindowTest::mainWindowMovedAfterPreparingIsFollowed_data() {
    QTest::addColumn<int>("moveBy"); // pixels to the right
    QTest::addColumn<int>("replots");
    // On this screen the analysis opens over the main window's chart, up to its inputs.
    QTest::newRow("moved right: the same size further right, drawn as it was") << 100 << 0;
    QTest::newRow("moved partly off the screen's left: narrower, laid out and drawn again")
        << -100 << 1;
}

void AnalysisWindowTest::mainWindowMovedAfterPreparingIsFollowed() {
    QFETCH(int, moveBy);
    QFETCH(int, replots);
    QTRY_VERIFY(form_->findChild<AnalysisWindow*>() != nullptr);
    auto* prepared = form_->findChild<AnalysisWindow*>();
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QTRY_VERIFY(!prepared->Curves().f.empty());
    const QSize drawnAhead = prepared->size();
    const QRect screen = prepared->screen()->availableGeometry();
    form_->move(form_->pos() + QPoint(moveBy, 0));
    auto* plot = FindControl<QCustomPlot>(prepared, "AnalysisPlot");
    QSignalSpy replotted(plot, &QCustomPlot::afterReplot);
    QCOMPARE(OpenWithShortcut(), prepared);
    // Its frame, not its inside, where the placement puts the frame.
    QCOMPARE(prepared->frameGeometry().topLeft(),
             QPoint(std::max(form_->frameGeometry().left(), screen.left()), screen.top()));
    // The room up to the inputs loses what of the main window is off the screen.
    const int offScreen = std::max(0, screen.left() - form_->frameGeometry().left());
    QCOMPARE(prepared->size(), drawnAhead - QSize(offScreen, 0));
    QTest::qWait(100); // the paints and any replot the opening set off
    QCOMPARE(replotted.count(), replots);
    QCOMPARE(plot->viewport(), plot->rect());
}

void AnalysisWindowTest::opensByShortcutAndDoubleClickAndFollowsEachClick() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QTest::mouseDClick(FindControl<QWidget>(form_.get(), "ClientArea"), Qt::LeftButton, {},
                       QPoint(300, 200));
    analysis_ = form_->findChild<AnalysisWindow*>();
    QVERIFY(analysis_ != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(analysis_));
    auto* title = qobject_cast<QCPTextElement*>(Plot()->plotLayout()->element(0, 0));
    // Lines may break at " · " to fit the plot.
    QCOMPARE(title->text().replace(QLatin1Char('\n'), QStringLiteral(" · ")),
             QStringLiteral("Butterworth, 1 cellula · Fo = 1,000 MHz · R = 50,00 Ω "
                            "· L = 7,962 µH · C = 1,592 nF"));
    QCOMPARE(Plot()->xAxis->range().lower, 1e5);
    QCOMPARE(Plot()->xAxis->range().upper, 1e7);
    QVERIFY(FindControl<QPushButton>(analysis_, "Export")->isEnabled());

    // The next click that computes L and C is followed, with its type and cells.
    Amplitude(QStringLiteral("455000"), QStringLiteral("600"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QVERIFY(title->text().startsWith(QStringLiteral("Chebyschev, 2 cellule\nFo = 455,0 kHz")));
    QCOMPARE(Plot()->xAxis->range().lower, 45500.0);
    // A click that stops at R = 0 computes nothing, and the analysis keeps its design.
    Amplitude(QStringLiteral("1000"), QStringLiteral("0"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(title->text().startsWith(QStringLiteral("Chebyschev, 2 cellule\nFo = 455,0 kHz")));

    QVERIFY2(OpenWithShortcut() == form_->findChild<AnalysisWindow*>(), "one analysis window");
    form_->close();
    QVERIFY(!analysis_->isVisible());
}

void AnalysisWindowTest::plottedCurvesAreTheClassicFormulasAndTheLadder() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    const AnalysisDesign design = AnalysisDesignOf(
        [&] {
            FilterState state;
            state.Fo = 1e6;
            state.R = 50;
            state.Rt = 25;
            const Design values = DesignValues(1e6, 25);
            state.L = values.L;
            state.C = values.C;
            return state;
        }(),
        "Chebyschev", "Doppia-cellula");
    // S21, the default, lifts every level by exactly 20 log10 2; Vu / Vg plots the classic
    // chart's own numbers.
    const struct {
        const char* choice;
        double offset;
        const char* axis;
    } conventions[] = {{"S21 (0 dB in banda passante)", kS21OverLoadDb, "Livello S21 (dB)"},
                       {"Vu / Vg (−6,02 dB in banda)", 0, "Livello Vu/Vg (dB)"}};
    for (const auto& convention : conventions) {
        FindControl<QComboBox>(analysis_, "LevelConvention")
            ->setCurrentText(QString::fromUtf8(convention.choice));
        QCOMPARE(Plot()->yAxis->label(), QString::fromUtf8(convention.axis));
        const QVector<double> f = Keys(Graph(Curve::ClassicLevel));
        QVERIFY(f.size() > Plot()->axisRect()->width());
        const QVector<double> classicLevel = Values(Graph(Curve::ClassicLevel));
        const QVector<double> classicPhase = Values(Graph(Curve::ClassicPhase));
        const QVector<double> realLevel = Values(Graph(Curve::RealLevel));
        const QVector<double> realPhase = Values(Graph(Curve::RealPhase));
        const QVector<double> realDelay = Values(Graph(Curve::RealDelay));
        const std::vector<LadderSample> real =
            LadderCurve(DesignLadder(design), std::vector<double>(f.begin(), f.end()));
        for (qsizetype i = 0; i < f.size(); ++i) {
            const Complex H = CellResponse(f[i], design.R, design.L, design.C);
            const double classic =
                convention.offset == 0 ? AmplitudeDb(H, 2) : AmplitudeDb(H, 2) + convention.offset;
            QVERIFY2(SameBits(classicLevel[i], classic), qPrintable(QString::number(f[i])));
            QVERIFY2(SameBits(classicPhase[i], PhaseDeg(H)), qPrintable(QString::number(f[i])));
            QCOMPARE(realLevel[i], real[i].levelDb + convention.offset);
            QCOMPARE(realPhase[i], real[i].phaseDeg);
            QCOMPARE(realDelay[i], real[i].groupDelay);
        }
    }
}

void AnalysisWindowTest::standardSeriesIsChosenInTheWindow() {
    // 75 ohm: L = 5,971 µH is 5,6 µH in E12 but 6,2 µH in E24.
    Amplitude(QStringLiteral("1000000"), QStringLiteral("75"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    const QVector<double> e12 = Values(Graph(Curve::StandardLevel));
    FindControl<QComboBox>(analysis_, "StandardSeries")->setCurrentText(QStringLiteral("E24"));
    QCOMPARE(Graph(Curve::StandardLevel)->name(),
             QStringLiteral("Livello S21, valori standard E24"));
    const QVector<double> e24 = Values(Graph(Curve::StandardLevel));
    QVERIFY(e24 != e12);
    const QVector<double> f = Keys(Graph(Curve::StandardLevel));
    const QString values = FindControl<QLabel>(analysis_, "StandardValues")->text();
    QVERIFY2(values.startsWith(QStringLiteral("L E24: 6,200 µH (+3,83 %)\nC E24: 2,200 nF")),
             qPrintable(values));
    const Ladder ladder{75, 6.2e-6, 2.2e-9, 2}; // C = 2,123 nF: 2,2 nF in both series
    for (qsizetype i = 0; i < f.size(); ++i) {
        QCOMPARE(e24[i], LadderSampleAt(ladder, f[i]).levelDb + kS21OverLoadDb);
    }
}

void AnalysisWindowTest::zoomRecomputesAtThePlotsResolution() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    const QPoint centre = Plot()->axisRect()->rect().center();
    QWheelEvent wheel(centre, Plot()->mapToGlobal(centre), QPoint(), QPoint(0, 120 * 3),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Plot(), &wheel);
    const QCPRange zoomed = Plot()->xAxis->range();
    QVERIFY(zoomed.lower > 1e5 && zoomed.upper < 1e7);
    QCOMPARE(analysis_->Curves().f.front(), zoomed.lower);
    QCOMPARE(analysis_->Curves().f.back(), zoomed.upper);
    QVERIFY(static_cast<int>(analysis_->Curves().f.size()) > Plot()->axisRect()->width());

    analysis_->resize(analysis_->width() + 400, analysis_->height());
    QTRY_VERIFY(static_cast<int>(analysis_->Curves().f.size()) > Plot()->axisRect()->width());

    QTest::mouseClick(FindControl<QPushButton>(analysis_, "ResetView"), Qt::LeftButton);
    QCOMPARE(Plot()->xAxis->range().lower, 1e5);
    QCOMPARE(Plot()->xAxis->range().upper, 1e7);

    FindControl<QComboBox>(analysis_, "FrequencyScale")->setCurrentText(QStringLiteral("Lineare"));
    QCOMPARE(Plot()->xAxis->scaleType(), QCPAxis::stLinear);
    const std::vector<double>& f = analysis_->Curves().f;
    QCOMPARE(f[2] - f[1], f[1] - f[0]);
}

void AnalysisWindowTest::legendSwitchesCurvesAndTheTracerReadsTheVisibleOnes() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    QCPAbstractLegendItem* phaseEntry = Plot()->legend->itemWithPlottable(Graph(Curve::RealPhase));
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, phaseEntry->outerRect().center());
    QVERIFY(!analysis_->CurveVisible(Curve::RealPhase));
    QVERIFY(!Graph(Curve::RealPhase)->visible());

    const QPoint at = PixelAt(1e6);
    MoveTo(at);
    const CurveSet& curves = analysis_->Curves();
    const std::size_t index = NearestIndex(curves, Plot()->xAxis->pixelToCoord(at.x()), true);
    CurveMask visible;
    visible.fill(true);
    visible[static_cast<std::size_t>(Curve::RealPhase)] = false;
    const QString expected =
        QStringLiteral("Cursore: ") + QString::fromStdString(PointReadout(curves, index, visible));
    auto* tracer = FindControl<QLabel>(analysis_, "Tracer");
    QCOMPARE(tracer->text(), expected);
    QVERIFY(tracer->text().contains(QStringLiteral("S21 reale −")));
    QVERIFY2(analysis_->minimumSizeHint().width() <= 840, "a long read-out widens nothing");
    QVERIFY(!tracer->text().contains(QStringLiteral("fase reale")));
    // Within two pixels of 1 MHz: the view's two decades over the axis rectangle's width.
    const double pixel = std::pow(100.0, 1.0 / Plot()->axisRect()->width()) - 1;
    QVERIFY(std::fabs(curves.f[index] / 1e6 - 1) < 2 * pixel);

    // The CSV holds the curves that show, and only those.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("visibili.csv"));
    QCOMPARE(analysis_->Export(ExportKind::Csv, csv), QString());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        file.readLine(),
        QByteArray("frequenza (Hz),S21 reale (dB),ritardo di gruppo (s),S21 classico (dB),fase "
                   "classica (°),S21 E12 (dB)\n"));

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(Plot(), &leave);
    QCOMPARE(tracer->text(), QStringLiteral("Cursore: —"));

    QTest::mouseClick(Plot(), Qt::LeftButton, {}, phaseEntry->outerRect().center());
    QVERIFY(analysis_->CurveVisible(Curve::RealPhase));

    // An axis stays while any of its curves shows.
    QCPAxis* phaseAxis = Graph(Curve::RealPhase)->valueAxis();
    QCPAbstractLegendItem* classicPhaseEntry =
        Plot()->legend->itemWithPlottable(Graph(Curve::ClassicPhase));
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, classicPhaseEntry->outerRect().center());
    QVERIFY(phaseAxis->visible());
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, phaseEntry->outerRect().center());
    QVERIFY(!phaseAxis->visible());
}

void AnalysisWindowTest::markersShowTheirDifferences() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    auto* markers = FindControl<QLabel>(analysis_, "Markers");
    QVERIFY(markers->text().startsWith(QStringLiteral("Marcatori: clic")));
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, PixelAt(1e6));
    QTest::mouseClick(Plot(), Qt::RightButton, {}, PixelAt(3e6));
    const QString text = markers->text();
    QVERIFY2(text.startsWith(QStringLiteral("M1: 1,0")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" · M2: 2,9")) ||
                 text.contains(QStringLiteral(" · M2: 3,0")),
             qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral(" · Δf = ")) &&
                 text.contains(QStringLiteral(" · ΔdB = ")),
             qPrintable(text));
}

void AnalysisWindowTest::exportsEachKind_data() {
    QTest::addColumn<ExportKind>("kind");
    QTest::addColumn<QByteArray>("start"); // what the file begins with
    QTest::addColumn<QByteArray>("holds"); // and something it holds
    QTest::newRow("PNG") << ExportKind::Png << QByteArray("\x89PNG\r\n\x1a\n")
                         << QByteArray("IEND");
    // The title's second line is one text in the SVG, though its "Ω" is of another script.
    QTest::newRow("SVG") << ExportKind::Svg << QByteArray("<?xml")
                         << QByteArray(">Fo = 1,000 MHz · R = 50,00 Ω · L = 7,962 µH · C = 1,592 "
                                       "nF</text>");
    QTest::newRow("PDF, an A4 landscape page")
        << ExportKind::Pdf << QByteArray("%PDF-")
        << QByteArray("/MediaBox [0 0 842.000000 595.000000]");
    QTest::newRow("CSV") << ExportKind::Csv
                         << QByteArray("frequenza (Hz),S21 reale (dB),fase reale (°)")
                         << QByteArray("\n1e+05,-5.99");
    QTest::newRow("CSV for Italian Excel")
        << ExportKind::CsvItalianExcel
        << QByteArray("\xEF\xBB\xBF"
                      "frequenza (Hz);S21 reale (dB);fase reale (°)")
        << QByteArray("\n1E+05;-5,99");
    QTest::newRow("SPICE, computed values")
        << ExportKind::SpiceComputed
        << QByteArray("Passa-alto LC Butterworth, 1 cellula, valori calcolati")
        << QByteArray(".ac dec 100 1e+05 1e+07");
    QTest::newRow("SPICE, standard values")
        << ExportKind::SpiceStandard
        << QByteArray("Passa-alto LC Butterworth, 1 cellula, valori standard")
        << QByteArray("8.2e-06");
}

void AnalysisWindowTest::exportsEachKind() {
    QFETCH(ExportKind, kind);
    QFETCH(QByteArray, start);
    QFETCH(QByteArray, holds);
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("analisi"));
    QCOMPARE(analysis_->Export(kind, path), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY2(content.startsWith(start), content.left(80).constData());
    QVERIFY2(content.contains(holds), content.left(400).constData());
    QVERIFY(!content.contains("nan") && !content.contains("inf"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"analisi"});
}

void AnalysisWindowTest::exportedNetlistRunsInTheSimulatorOverTheView() {
    const QString ngspice = qEnvironmentVariable("NGSPICE");
    if (ngspice.isEmpty()) {
        QFAIL("NGSPICE names no simulator (Debian: apt-get install ngspice)");
    }
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    Plot()->xAxis->setRange(3e5, 3e6);
    QTemporaryDir dir;
    const QString cir = dir.filePath(QStringLiteral("rete.cir"));
    QCOMPARE(analysis_->Export(ExportKind::SpiceComputed, cir), QString());

    QProcess simulator;
    simulator.start(ngspice, {QStringLiteral("-b"), cir});
    QVERIFY(simulator.waitForFinished(60000));
    QCOMPARE(simulator.exitCode(), 0);
    // The first printed row: index, frequency, vdb(out), vp(out).
    QStringList first;
    for (const QString& line : QString::fromLatin1(simulator.readAllStandardOutput()).split('\n')) {
        if (line.startsWith(QStringLiteral("0\t"))) {
            first = line.split('\t', Qt::SkipEmptyParts);
            break;
        }
    }
    QCOMPARE(first.size(), 4);
    QCOMPARE(first[1].toDouble(), 3e5);
    // The netlist prints the level of V_load / V_source; the plot shows S21, 20 log10 2 above.
    const double level = analysis_->Curves().Of(Curve::RealLevel).front() - kS21OverLoadDb;
    // ngspice prints six significant digits unless told more.
    QVERIFY2(std::fabs(first[2].toDouble() - level) <= std::fabs(level) * 1e-5,
             qPrintable(first[2] + QStringLiteral(" vs ") + QString::number(level, 'g', 17)));
}

void AnalysisWindowTest::unwritablePathGivesOneMessageAndNoFile() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString missingFolder = dir.filePath(QStringLiteral("manca/analisi.csv"));
    const QString aFolder = dir.path();
    for (const QString& path : {missingFolder, aFolder}) {
        for (const ExportKind kind : {ExportKind::Png, ExportKind::Pdf, ExportKind::Csv}) {
            const QString message = analysis_->Export(kind, path);
            QVERIFY2(message.startsWith(QStringLiteral("Impossibile scrivere «")),
                     qPrintable(message));
            QVERIFY(message.contains(QStringLiteral("Nessun file è stato salvato.")));
        }
    }
    QVERIFY(QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                .isEmpty());
}

void AnalysisWindowTest::badDesignsAreMarkedNotComputable_data() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<double>("Fo");
    QTest::addColumn<double>("R");
    QTest::addColumn<double>("L");
    QTest::addColumn<double>("C");
    QTest::addColumn<bool>("figures"); // whether the real circuit's key figures can be computed
    QTest::addColumn<bool>("netlist"); // whether a netlist can be written
    QTest::newRow("L of 0") << 1e6 << 50.0 << 0.0 << 1e-9 << false << false;
    QTest::newRow("negative C") << 1e6 << 50.0 << 8e-6 << -1.6e-9 << true << false;
    QTest::newRow("infinite L") << 1e6 << 50.0 << inf << 1.6e-9 << false << false;
    QTest::newRow("NaN C") << 1e6 << 50.0 << 8e-6 << nan << false << false;
    QTest::newRow("subnormal C") << 1e6 << 50.0 << 8e-6 << 4e-320 << false << false;
    QTest::newRow("R of 0") << 1e6 << 0.0 << 8e-6 << 1.6e-9 << false << false;
    QTest::newRow("infinite Fo") << inf << 50.0 << 0.0 << 0.0 << false << false;
    QTest::newRow("Fo at the bottom of the range")
        << 1e-300 << 50.0 << 8e298 << 1.6e296 << true << true;
    QTest::newRow("Fo at the top of the range")
        << 1e300 << 50.0 << 8e-306 << 1.6e-308 << false << false;
}

void AnalysisWindowTest::badDesignsAreMarkedNotComputable() {
    QFETCH(double, Fo);
    QFETCH(double, R);
    QFETCH(double, L);
    QFETCH(double, C);
    QFETCH(bool, figures);
    QFETCH(bool, netlist);
    QVERIFY(OpenWithShortcut() != nullptr);
    analysis_->SetDesign({false, 1, Fo, R, L, C});
    const QString keyFigures = FindControl<QLabel>(analysis_, "KeyFigures")->text();
    QVERIFY2(keyFigures.contains(QStringLiteral("non calcolabile")) != figures,
             qPrintable(keyFigures));
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("dati.csv"));
    QCOMPARE(analysis_->Export(ExportKind::Csv, csv), QString());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll().toLower();
    QVERIFY(!content.contains("nan") && !content.contains("inf"));
    const QString cir = dir.filePath(QStringLiteral("rete.cir"));
    const QString failure = analysis_->Export(ExportKind::SpiceComputed, cir);
    QCOMPARE(failure.isEmpty(), netlist);
    QCOMPARE(QFile::exists(cir), netlist);
    if (!netlist) {
        QVERIFY(failure.startsWith(QStringLiteral("Netlist non calcolabile")));
    }
    MoveTo(Plot()->axisRect()->rect().center());
    QVERIFY(FindControl<QLabel>(analysis_, "Tracer")
                ->text()
                .startsWith(QStringLiteral("Cursore: f = ")));
}

namespace {

// A tmpfs of a few pages mounted over a folder for the life of the object; root only.
class SmallFileSystem {
public:
    SmallFileSystem(const QString& folder, int kibibytes) : folder_(folder.toStdString()) {
        const std::string options = "size=" + std::to_string(kibibytes) + "k";
        mounted_ =
            geteuid() == 0 && ::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallFileSystem() {
        if (mounted_) {
            ::umount(folder_.c_str());
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;
    bool Mounted() const { return mounted_; }

private:
    std::string folder_;
    bool mounted_ = false;
};

// Fills the file system of path with one file until no byte more fits, then frees free bytes.
bool FillLeaving(const QString& path, qint64 free) {
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    return filler.resize(std::max<qint64>(0, filler.size() - free));
}

} // namespace

void AnalysisWindowTest::fullDiskKeepsTheUsersFile_data() {
    QTest::addColumn<ExportKind>("kind");
    QTest::addColumn<bool>("existing"); // whether a file of the user's is there to be replaced
    QTest::newRow("SVG over a file") << ExportKind::Svg << true;
    QTest::newRow("PDF over a file") << ExportKind::Pdf << true;
    QTest::newRow("PNG over a file") << ExportKind::Png << true;
    QTest::newRow("CSV over a file") << ExportKind::Csv << true;
    QTest::newRow("SVG, new file") << ExportKind::Svg << false;
    QTest::newRow("PDF, new file") << ExportKind::Pdf << false;
}

void AnalysisWindowTest::fullDiskKeepsTheUsersFile() {
    QFETCH(ExportKind, kind);
    QFETCH(bool, existing);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const SmallFileSystem disk(dir.path(), 256);
    if (!disk.Mounted()) {
        QSKIP("a small tmpfs needs root and mount(2); the writer's own test injects the failure");
    }
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    const QString path = dir.filePath(QStringLiteral("lavoro"));
    QByteArray original;
    for (int i = 0; i < 500; ++i) {
        original += "riga " + QByteArray::number(i) + " del file dell'utente\n";
    }
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(original), original.size());
    }
    QVERIFY(FillLeaving(dir.filePath(QStringLiteral("riempitivo")), 8192));

    const QString message = analysis_->Export(kind, path);
    QVERIFY2(message.contains(QStringLiteral("il disco è pieno")), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("Nessun file è stato salvato")), qPrintable(message));
    QStringList expected{QStringLiteral("riempitivo")};
    if (existing) {
        expected.append(QStringLiteral("lavoro"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll() == original, "the user's file is as it was, byte for byte");
    }
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
}

void AnalysisWindowTest::typedNameIsTheFileAskedAbout_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("existing"); // a file already there, empty for none
    QTest::addColumn<bool>("asked");       // whether replacing a file is asked about
    QTest::addColumn<QString>("written");  // the file that the export writes, empty for none
    QTest::newRow("no suffix, the suffixed file exists") << "vittima"
                                                         << "vittima.png" << true << QString();
    QTest::newRow("no suffix, a new file") << "nuovo" << QString() << false << "nuovo.png";
    QTest::newRow("a name ending in a dot is taken as typed")
        << "punto." << QString() << false << "punto.";
}

void AnalysisWindowTest::typedNameIsTheFileAskedAbout() {
    QFETCH(QString, typed);
    QFETCH(QString, existing);
    QFETCH(bool, asked);
    QFETCH(QString, written);
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray original("il file dell'utente");
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(original);
    }

    // The dialog is answered as a person would: the name typed and Enter, "No" to replacing a
    // file, and the dialog closed if it stays open after that.
    bool question = false;
    int dialogsSeen = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            question = true;
            box->button(QMessageBox::No)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (++dialogsSeen == 1) {
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(dir.filePath(typed));
                // Pressed from the event loop, not from this handler: the question it may
                // raise waits in a loop of its own, which must see this timer again.
                QMetaObject::invokeMethod(
                    name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
            } else {
                dialog->reject();
            }
        }
    });
    answer.start(20);
    ExportAction(QStringLiteral("Immagine PNG"))->trigger();
    answer.stop();

    QCOMPARE(question, asked);
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), original);
    }
    QStringList expected;
    for (const QString& name : {existing, written}) {
        if (!name.isEmpty()) {
            expected.append(name);
        }
    }
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
}

void AnalysisWindowTest::longWheelSequencesStayWithinTheShowableRange() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    // What can be shown meaningfully: from a thousandth of the initial view's low end (0 Hz on a
    // linear axis) to a thousand times its high end, a level within a thousand dB of 0 and at
    // least a thousandth of a dB high.
    const auto checkRanges = [&](const char* step, int notch) {
        const bool logarithmic = Plot()->xAxis->scaleType() == QCPAxis::stLogarithmic;
        const QCPRange f = Plot()->xAxis->range();
        const QCPRange level = Plot()->yAxis->range();
        const QString where = QStringLiteral("%1, notch %2: f %3 to %4, level %5 to %6")
                                  .arg(QLatin1String(step))
                                  .arg(notch)
                                  .arg(f.lower, 0, 'g', 17)
                                  .arg(f.upper, 0, 'g', 17)
                                  .arg(level.lower, 0, 'g', 17)
                                  .arg(level.upper, 0, 'g', 17);
        const bool frequencyShown = f.lower >= (logarithmic ? 1e5 * 1e-3 * (1 - 1e-12) : 0) &&
                                    f.upper <= 1e7 * 1e3 * (1 + 1e-12) && f.lower < f.upper;
        const bool levelShown =
            level.lower >= -1000 && level.upper <= 1000 && level.upper - level.lower >= 1e-3;
        return std::make_pair(frequencyShown && levelShown, where);
    };
    const struct {
        const char* name;
        int notches;
        Qt::KeyboardModifiers modifiers;
    } sequences[] = {
        {"out", -200, Qt::NoModifier},
        {"in", 250, Qt::NoModifier},
        {"level out", -200, Qt::ControlModifier},
        {"level in", 250, Qt::ControlModifier},
    };
    for (const char* scale : {"Logaritmica", "Lineare"}) {
        FindControl<QComboBox>(analysis_, "FrequencyScale")
            ->setCurrentText(QString::fromUtf8(scale));
        for (const auto& sequence : sequences) {
            for (int notch = 0; notch < std::abs(sequence.notches); ++notch) {
                Wheel(sequence.notches > 0 ? 1 : -1, sequence.modifiers);
                const auto [shown, where] = checkRanges(sequence.name, notch);
                QVERIFY2(shown,
                         qPrintable(QString::fromUtf8(scale) + QStringLiteral(", ") + where));
            }
        }
        // A drag far beyond either end stops at it.
        const QPoint centre = Plot()->axisRect()->rect().center();
        for (const int dx : {100000, -100000}) {
            QTest::mousePress(Plot(), Qt::LeftButton, {}, centre);
            QMouseEvent drag(QEvent::MouseMove, centre + QPoint(dx, 0),
                             Plot()->mapToGlobal(centre + QPoint(dx, 0)), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Plot(), &drag);
            QTest::mouseRelease(Plot(), Qt::LeftButton, {}, centre + QPoint(dx, 0));
            const auto [shown, where] = checkRanges("drag", dx);
            QVERIFY2(shown, qPrintable(QString::fromUtf8(scale) + QStringLiteral(", ") + where));
        }
    }
}

void AnalysisWindowTest::whereTheLevelFailsThePhaseAndDelayFailToo() {
    QVERIFY(OpenWithShortcut() != nullptr);
    // Near the top of the doubles the level overflows while the phase's formula still yields a
    // number: a phase where there is no level would be a made-up one.
    analysis_->SetDesign({false, 1, 1e300, 50, 8e-306, 1.6e-308});
    const CurveSet& curves = analysis_->Curves();
    int noLevel = 0;
    for (std::size_t i = 0; i < curves.f.size(); ++i) {
        if (std::isnan(curves.Of(Curve::RealLevel)[i])) {
            ++noLevel;
            QVERIFY2(std::isnan(curves.Of(Curve::RealPhase)[i]),
                     qPrintable(QString::number(curves.Of(Curve::RealPhase)[i])));
            QVERIFY(std::isnan(curves.Of(Curve::RealDelay)[i]));
        }
    }
    QVERIFY2(noLevel > 0, "the design has frequencies with no level");
}

void AnalysisWindowTest::netlistOfAViewBelowZeroBlamesTheView() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    FindControl<QComboBox>(analysis_, "FrequencyScale")->setCurrentText(QStringLiteral("Lineare"));
    Plot()->xAxis->setRange(-2e6, -1e6);
    QTemporaryDir dir;
    const QString message =
        analysis_->Export(ExportKind::SpiceComputed, dir.filePath(QStringLiteral("rete.cir")));
    // R, L and C are sound: a message may only be about the view.
    QVERIFY2(!message.contains(QStringLiteral("R, L e C")), qPrintable(message));
    QVERIFY2(message.isEmpty() || message.contains(QStringLiteral("vista")), qPrintable(message));
}

void AnalysisWindowTest::markersBelowZeroGoWithTheLogarithmicAxis() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    FindControl<QComboBox>(analysis_, "FrequencyScale")->setCurrentText(QStringLiteral("Lineare"));
    Plot()->xAxis->setRange(-1e6, 1e6);
    const QRect rect = Plot()->axisRect()->rect();
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, QPoint(rect.left(), rect.center().y()));
    QTest::mouseClick(Plot(), Qt::RightButton, {}, PixelAt(8e5));
    auto* markers = FindControl<QLabel>(analysis_, "Markers");
    QVERIFY2(markers->text().startsWith(QStringLiteral("M1: ")), qPrintable(markers->text()));

    FindControl<QComboBox>(analysis_, "FrequencyScale")
        ->setCurrentText(QStringLiteral("Logaritmica"));
    // M1 stood at or below 0 Hz, which a logarithmic axis does not hold; M2 stays.
    QVERIFY2(markers->text().startsWith(QStringLiteral("M2: ")), qPrintable(markers->text()));
    QVERIFY2(!markers->text().contains(QStringLiteral("M1")), qPrintable(markers->text()));
}

void AnalysisWindowTest::placementKeepsOffTheInputs_data() {
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("mainFrame");
    QTest::addColumn<QRect>("inputs");
    QTest::addColumn<QRect>("expected");
    // The main window's inputs stand right of its chart, from 688 pixels in.
    QTest::newRow("room on the right of a restored window")
        << QRect(0, 0, 1920, 1050) << QRect(0, 0, 700, 500) << QRect(688, 30, 300, 500)
        << QRect(708, 0, 1100, 760);
    QTest::newRow("room on the left only")
        << QRect(0, 0, 1920, 1050) << QRect(1200, 100, 700, 500) << QRect(1888, 130, 300, 500)
        << QRect(92, 100, 1100, 760);
    QTest::newRow("a maximised window on 1366 x 768: over the chart, up to the inputs")
        << QRect(0, 0, 1366, 740) << QRect(0, 0, 1366, 740) << QRect(688, 30, 306, 520)
        << QRect(0, 0, 680, 740);
    QTest::newRow("a small screen with the inputs far left: anywhere on the screen")
        << QRect(0, 0, 683, 384) << QRect(0, 0, 683, 384) << QRect(10, 10, 300, 300)
        << QRect(0, 0, 683, 384);
}

void AnalysisWindowTest::placementKeepsOffTheInputs() {
    QFETCH(QRect, available);
    QFETCH(QRect, mainFrame);
    QFETCH(QRect, inputs);
    QFETCH(QRect, expected);
    const QRect placed =
        AnalysisPlacement(available, mainFrame, inputs, QSize(1100, 760), QSize(600, 360));
    QCOMPARE(placed, expected);
    QVERIFY(available.contains(placed));
}

void AnalysisWindowTest::opensInsideTheScreenAndClosesByKey() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    // Transient for the main window: it stays above it and needs no taskbar entry of its own.
    QCOMPARE(analysis_->parentWidget(), form_.get());
    QVERIFY(analysis_->isWindow());
    const QRect screen = analysis_->screen()->availableGeometry();
    QVERIFY2(screen.contains(analysis_->frameGeometry()),
             qPrintable(QStringLiteral("%1 x %2 at %3, %4")
                            .arg(analysis_->width())
                            .arg(analysis_->height())
                            .arg(analysis_->x())
                            .arg(analysis_->y())));
    // Small enough for 1366 x 768 at scale 2 (683 x 384 points, less a panel).
    const QSize least = analysis_->minimumSizeHint();
    QVERIFY2(least.width() <= 660 && least.height() <= 360,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));

    for (const QKeySequence& key :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        QVERIFY(OpenWithShortcut() != nullptr);
        QTest::keySequence(analysis_, key);
        QVERIFY2(!analysis_->isVisible(), qPrintable(key.toString()));
    }
}

void AnalysisWindowTest::markersMoveWithTheKeyboard() {
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Butterworth"),
              QStringLiteral("Singola-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    auto* markers = FindControl<QLabel>(analysis_, "Markers");
    // Alt+G reaches the plot; the first arrow puts M1 in the middle of the view (1 MHz).
    QTest::keyClick(analysis_, Qt::Key_G, Qt::AltModifier);
    QVERIFY(Plot()->hasFocus());
    QTest::keyClick(Plot(), Qt::Key_Right);
    QVERIFY2(markers->text().startsWith(QStringLiteral("M1: 1,000 MHz")),
             qPrintable(markers->text()));
    // Each step is 1/200 of the view's two decades; with Ctrl ten of them.
    QTest::keyClick(Plot(), Qt::Key_Right);
    QVERIFY2(markers->text().startsWith(QStringLiteral("M1: 1,023 MHz")),
             qPrintable(markers->text()));
    QTest::keyClick(Plot(), Qt::Key_Left, Qt::ControlModifier);
    QVERIFY2(markers->text().startsWith(QStringLiteral("M1: 812,8 kHz")),
             qPrintable(markers->text()));
    QTest::keyClick(Plot(), Qt::Key_Right, Qt::ShiftModifier);
    QVERIFY2(markers->text().contains(QStringLiteral(" · M2: 1,000 MHz")),
             qPrintable(markers->text()));
    // A marker stops at the view's edge.
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(Plot(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    }
    QVERIFY2(markers->text().contains(QStringLiteral(" · M2: 10,00 MHz")),
             qPrintable(markers->text()));
}

void AnalysisWindowTest::everyControlHasItsOwnAccessKey() {
    QVERIFY(OpenWithShortcut() != nullptr);
    // The letter after '&' in a text, upper case; none when there is none.
    const auto accessKey = [](const QString& text) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        return at >= 0 && at + 1 < text.size() ? text.at(at + 1).toUpper() : QChar();
    };
    // The page of the main window's design: keys of the other page's hidden controls do not
    // act while this one shows.
    const QWidget* page = Plot()->parentWidget();
    QSet<QChar> keys{QLatin1Char('G')}; // Alt+G: the plot
    for (auto* button : page->findChildren<QPushButton*>()) {
        const QChar key = accessKey(button->text());
        QVERIFY2(!key.isNull(), qPrintable(button->text()));
        QVERIFY2(!keys.contains(key), qPrintable(button->text()));
        keys.insert(key);
    }
    for (auto* box : page->findChildren<QComboBox*>()) {
        QLabel* label = nullptr;
        for (auto* candidate : page->findChildren<QLabel*>()) {
            label = candidate->buddy() == box ? candidate : label;
        }
        QVERIFY2(label != nullptr, qPrintable(box->objectName()));
        const QChar key = accessKey(label->text());
        QVERIFY2(!key.isNull(), qPrintable(label->text()));
        QVERIFY2(!keys.contains(key), qPrintable(label->text()));
        keys.insert(key);
    }
}

void AnalysisWindowTest::axisLabelsNeitherOverlapNorUseAHyphen_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("fewest"); // frequency labels inside the view
    QTest::newRow("log, the initial view") << "Logaritmica" << 1e5 << 1e7 << 3;
    QTest::newRow("log, two decades between round values")
        << "Logaritmica" << 45.5e3 << 4.55e6 << 2;
    QTest::newRow("log, inside one decade") << "Logaritmica" << 2.6e6 << 4.6e6 << 3;
    QTest::newRow("log, a hair's width") << "Logaritmica" << 999.9e3 << 1000.1e3 << 3;
    QTest::newRow("log, every decade allowed") << "Logaritmica" << 1e2 << 1e10 << 3;
    QTest::newRow("linear, wide") << "Lineare" << 0.0 << 1e10 << 3;
    QTest::newRow("linear, odd ends") << "Lineare" << 2.6e6 << 4.6e6 << 3;
}

void AnalysisWindowTest::axisLabelsNeitherOverlapNorUseAHyphen() {
    QFETCH(QString, scale);
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(int, fewest);
    // A Chebyschev design with a level view below 0 dB, so that every axis has negative labels.
    Amplitude(QStringLiteral("1000000"), QStringLiteral("50"), QStringLiteral("Chebyschev"),
              QStringLiteral("Doppia-cellula"));
    QVERIFY(OpenWithShortcut() != nullptr);
    // A plot 800 pixels wide.
    analysis_->resize(analysis_->width() - Plot()->width() + 800, analysis_->height());
    QTRY_COMPARE(Plot()->width(), 800);
    FindControl<QComboBox>(analysis_, "FrequencyScale")->setCurrentText(scale);
    Plot()->xAxis->setRange(low, high);
    Plot()->replot();
    for (QCPAxis* axis : Plot()->axisRect()->axes()) {
        for (const QString& label : axis->tickVectorLabels()) {
            QVERIFY2(!label.contains(QLatin1Char('-')) || label.contains(QLatin1Char('e')),
                     qPrintable(label));
        }
    }
    QCPAxis* f = Plot()->xAxis;
    const QFontMetrics metrics(f->tickLabelFont());
    const QVector<double> ticks = f->tickVector();
    const QVector<QString> labels = f->tickVectorLabels();
    QString shown;
    int inView = 0;
    double lastRight = -1e9;
    for (qsizetype i = 0; i < ticks.size(); ++i) {
        if (!f->range().contains(ticks[i])) {
            continue;
        }
        ++inView;
        shown += labels[i] + QStringLiteral(" | ");
        const double centre = f->coordToPixel(ticks[i]);
        const double half = metrics.horizontalAdvance(labels[i]) / 2.0;
        QVERIFY2(centre - half > lastRight + 2, qPrintable(shown));
        lastRight = centre + half;
    }
    QVERIFY2(inView >= fewest, qPrintable(shown));
}

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
