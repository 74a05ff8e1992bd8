// The window "Analisi" driven as a person would, from the main window's inputs to the plot, its
// read-outs and the files it writes. Runs on the offscreen platform.

#include "analysis/analysis_curves.h"
#include "analysis/analysis_design.h"
#include "filter/cell_response.h"
#include "filter/design.h"
#include "filter/level_phase.h"
#include "find_control.h"
#include "window/analysis_window.h"
#include "window/form1.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <qcustomplot.h>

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
    QVERIFY(title->text().startsWith(QStringLiteral("Nessun progetto")));
    QVERIFY(!title->text().contains(QLatin1Char('\n')));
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
    QCOMPARE(title->text(), QStringLiteral("Butterworth, 1 cellula\nFo = 1,000 MHz · R = 50,00 Ω "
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
        QVERIFY2(SameBits(classicLevel[i], AmplitudeDb(H, 2)), qPrintable(QString::number(f[i])));
        QVERIFY2(SameBits(classicPhase[i], PhaseDeg(H)), qPrintable(QString::number(f[i])));
        QCOMPARE(realLevel[i], real[i].levelDb);
        QCOMPARE(realPhase[i], real[i].phaseDeg);
        QCOMPARE(realDelay[i], real[i].groupDelay);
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
             QStringLiteral("Livello, valori standard E24 (dB)"));
    const QVector<double> e24 = Values(Graph(Curve::StandardLevel));
    QVERIFY(e24 != e12);
    const QVector<double> f = Keys(Graph(Curve::StandardLevel));
    const QString values = FindControl<QLabel>(analysis_, "StandardValues")->text();
    QVERIFY2(values.startsWith(QStringLiteral("L E24: 6,200 µH (+3,83 %)\nC E24: 2,200 nF")),
             qPrintable(values));
    const Ladder ladder{75, 6.2e-6, 2.2e-9, 2}; // C = 2,123 nF: 2,2 nF in both series
    for (qsizetype i = 0; i < f.size(); ++i) {
        QCOMPARE(e24[i], LadderSampleAt(ladder, f[i]).levelDb);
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
        QStringLiteral("Cursore: ") +
        QString::fromStdString(PointReadout(curves, index, visible, ESeries::E12));
    auto* tracer = FindControl<QLabel>(analysis_, "Tracer");
    QCOMPARE(tracer->text(), expected);
    QVERIFY(tracer->text().contains(QStringLiteral("livello reale −")));
    QVERIFY2(analysis_->minimumSizeHint().width() <= 840, "a long read-out widens nothing");
    QVERIFY(!tracer->text().contains(QStringLiteral("fase reale")));
    QVERIFY(std::fabs(curves.f[index] / 1e6 - 1) < 0.01);

    // The CSV holds the curves that show, and only those.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("visibili.csv"));
    QCOMPARE(analysis_->Export(ExportKind::Csv, csv), QString());
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readLine(),
             QByteArray("frequenza (Hz),livello reale (dB),ritardo di gruppo (s),livello classico "
                        "(dB),fase classica (gradi),livello E12 (dB)\n"));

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
    QTest::newRow("SVG") << ExportKind::Svg << QByteArray("<?xml") << QByteArray("<svg");
    QTest::newRow("PDF") << ExportKind::Pdf << QByteArray("%PDF-") << QByteArray("%%EOF");
    QTest::newRow("CSV") << ExportKind::Csv
                         << QByteArray("frequenza (Hz),livello reale (dB),fase reale (gradi)")
                         << QByteArray("\n1e+05,-66.0");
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
    const double level = analysis_->Curves().Of(Curve::RealLevel).front();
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

QTEST_MAIN(AnalysisWindowTest)
#include "analysis_window_test.moc"
