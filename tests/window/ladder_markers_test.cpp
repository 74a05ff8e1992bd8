// Markers M1 and M2 on the analysis page of a designed ladder: placed by click and by keys,
// read-outs of every visible curve, the measurement and its difference from the design at each,
// and the markers following the axis and the design. Runs on the offscreen platform.

#include "analysis/ladder_markers.h"
#include "synthesis/high_pass_design.h"
#include "touchstone/ladder_touchstone.h"
#include "window/analysis_window.h"
#include "window/ladder_analysis_view.h"
#include "window/measurement_comparison.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

using namespace lchp;

class LadderMarkersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void clicksPlaceTheMarkersWithEveryVisibleCurve();
    void keysPlaceAndMoveTheMarkersFromAltG();
    void markersReadTheMeasurementAndItsDifference();
    void markersFollowTheAxisAndTheDesign();

private:
    QCustomPlot* Plot() const;
    QString MarkerText() const;
    QPoint PixelAt(double f) const;
    bool MarkerLabelShown(const QString& name) const;
    QString MeasuredFile(double c2Factor);

    QTemporaryDir folder_;
    LadderAnalysisDesign design_;
    std::unique_ptr<AnalysisWindow> window_;
    LadderAnalysisView* view_ = nullptr;
};

void LadderMarkersTest::init() {
    QVERIFY(folder_.isValid());
    HighPassRequest request;
    request.order = 5;
    request.cutoffHz = 1e6;
    const DesignOutcome outcome = DesignHighPass(request);
    QVERIFY(outcome.design);
    design_ = {};
    design_.title = "Butterworth N = 5";
    design_.network = outcome.design->network;
    design_.referenceHz = 1e6;
    window_ = std::make_unique<AnalysisWindow>();
    window_->resize(1100, 760);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    view_ = window_->findChild<LadderAnalysisView*>(QStringLiteral("LadderAnalysis"));
    QVERIFY(view_ != nullptr);
    window_->ShowLadder(design_);
    QVERIFY(view_->isVisible());
    // A page's plot is drawn, and its axes placed, when the page is first painted, not before.
    QSignalSpy drawn(Plot(), &QCustomPlot::afterReplot);
    QVERIFY(drawn.wait());
}

void LadderMarkersTest::cleanup() {
    window_.reset();
}

QCustomPlot* LadderMarkersTest::Plot() const {
    return view_->findChild<QCustomPlot*>(QStringLiteral("LadderPlot"));
}

QString LadderMarkersTest::MarkerText() const {
    return view_->findChild<QLabel*>(QStringLiteral("LadderMarkers"))->text();
}

QPoint LadderMarkersTest::PixelAt(double f) const {
    return {static_cast<int>(std::lround(Plot()->xAxis->coordToPixel(f))),
            static_cast<int>(std::lround(Plot()->yAxis->coordToPixel(-20)))};
}

bool LadderMarkersTest::MarkerLabelShown(const QString& name) const {
    for (int i = 0; i < Plot()->itemCount(); ++i) {
        auto* label = qobject_cast<QCPItemText*>(Plot()->item(i));
        if (label != nullptr && label->text() == name) {
            return label->visible();
        }
    }
    return false;
}

// The design as built with C2 off by c2Factor, as the program exports it.
QString LadderMarkersTest::MeasuredFile(double c2Factor) {
    LadderNetwork built = design_.network;
    built.elements[1].value *= c2Factor;
    std::vector<double> f;
    for (int i = 0; i <= 200; ++i) {
        f.push_back(1e5 * std::pow(100.0, i / 200.0));
    }
    const ExportText text = LadderTouchstone(built, f, TouchstoneFormat::RealImaginary, "banco");
    if (!text.content) {
        return {};
    }
    const QString path = folder_.filePath(QStringLiteral("misura.s2p"));
    QFile file(path);
    const QByteArray bytes = QByteArray::fromStdString(*text.content);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

void LadderMarkersTest::clicksPlaceTheMarkersWithEveryVisibleCurve() {
    QCOMPARE(MarkerText(), QString::fromUtf8(kPlaceMarkersHint));
    QVERIFY(!MarkerLabelShown(QStringLiteral("M1")));
    // A press here and a release there is a drag of the view, not a click.
    QTest::mousePress(Plot(), Qt::LeftButton, {}, PixelAt(3e5));
    QTest::mouseRelease(Plot(), Qt::LeftButton, {}, PixelAt(3e6));
    QCOMPARE(MarkerText(), QString::fromUtf8(kPlaceMarkersHint));

    const QPoint left = PixelAt(7e5);
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, left);
    const double m1 = Plot()->xAxis->pixelToCoord(left.x());
    LadderCurveMask all{};
    all.fill(true);
    QCOMPARE(MarkerText(), QString::fromStdString(LadderMarkerText("M1", design_, m1, all)));
    for (const char* curve : {"M1: f = ", " · S21 −", " · S11 −", " · fase ", " · ritardo ",
                              " · S21 E24 non calcolabile"}) {
        QVERIFY2(MarkerText().contains(QString::fromUtf8(curve)), curve);
    }
    QVERIFY(MarkerLabelShown(QStringLiteral("M1")));

    const QPoint right = PixelAt(3e6);
    QTest::mouseClick(Plot(), Qt::RightButton, {}, right);
    const double m2 = Plot()->xAxis->pixelToCoord(right.x());
    const QStringList lines = MarkerText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith(QStringLiteral("M2: f = ")));
    QCOMPARE(lines[2], QString::fromStdString(LadderMarkersDifference(design_, m1, m2)));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Δf = 2,")), qPrintable(lines[2]));
    QVERIFY(MarkerLabelShown(QStringLiteral("M2")));

    // A curve hidden from the legend leaves the markers' read-out too.
    QCPAbstractLegendItem* phase = nullptr;
    for (int i = 0; i < Plot()->legend->itemCount(); ++i) {
        auto* entry = qobject_cast<QCPPlottableLegendItem*>(Plot()->legend->item(i));
        if (entry != nullptr && entry->plottable()->name() == QStringLiteral("Fase di S21 (°)")) {
            phase = entry;
        }
    }
    QVERIFY(phase != nullptr);
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, phase->outerRect().center());
    QVERIFY2(!MarkerText().contains(QStringLiteral("fase")), qPrintable(MarkerText()));
    QVERIFY(MarkerText().startsWith(QStringLiteral("M1: f = ")));
}

void LadderMarkersTest::keysPlaceAndMoveTheMarkersFromAltG() {
    // Alt+G reaches the plot of the page that shows; the first arrow puts M1 in the middle of
    // the view's two decades (1 MHz), each further one a two hundredth of them, ten with Ctrl.
    QTest::keyClick(window_.get(), Qt::Key_G, Qt::AltModifier);
    QVERIFY(Plot()->hasFocus());
    QTest::keyClick(Plot(), Qt::Key_Right);
    QVERIFY2(MarkerText().startsWith(QStringLiteral("M1: f = 1,000 MHz · S21 −3,01 dB")),
             qPrintable(MarkerText()));
    QTest::keyClick(Plot(), Qt::Key_Right);
    QTest::keyClick(Plot(), Qt::Key_Right, Qt::ControlModifier);
    QVERIFY2(MarkerText().startsWith(QStringLiteral("M1: f = 1,288 MHz")),
             qPrintable(MarkerText()));
    QTest::keyClick(Plot(), Qt::Key_Left, Qt::ShiftModifier);
    const QStringList lines = MarkerText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[1].startsWith(QStringLiteral("M2: f = 1,000 MHz")), qPrintable(lines[1]));
    QVERIFY2(lines[2].startsWith(QStringLiteral("Δf = −288,2 kHz · ΔdB S21 = −")),
             qPrintable(lines[2]));
}

void LadderMarkersTest::markersReadTheMeasurementAndItsDifference() {
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, PixelAt(8e5));
    QTest::mouseClick(Plot(), Qt::RightButton, {}, PixelAt(2e6));
    const QString path = MeasuredFile(0.88);
    QVERIFY(!path.isEmpty());
    MeasurementComparison* comparison = view_->Comparison();
    QCOMPARE(comparison->OpenFile(path), QString());

    // Each marker's lines: the design, then the nearest measured frequency and its Δ.
    const double m1 = Plot()->xAxis->pixelToCoord(PixelAt(8e5).x());
    const double m2 = Plot()->xAxis->pixelToCoord(PixelAt(2e6).x());
    const QStringList lines = MarkerText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QVERIFY(lines[0].startsWith(QStringLiteral("M1: f = ")));
    QCOMPARE(lines[1], QStringLiteral("M1 ") + comparison->ReadoutAt(m1, true));
    QVERIFY(lines[2].startsWith(QStringLiteral("M2: f = ")));
    QCOMPARE(lines[3], QStringLiteral("M2 ") + comparison->ReadoutAt(m2, true));
    for (const QString& measured : {lines[1], lines[3]}) {
        QVERIFY2(measured.contains(QStringLiteral(": S21 ")) &&
                     measured.contains(QStringLiteral("· S11 ")) &&
                     measured.contains(QStringLiteral("· Δ fase S21 ")),
                 qPrintable(measured));
    }
    // C2 12 % low shows below the cut-off: the measured S21 differs there from the design.
    QVERIFY2(lines[1].contains(QStringLiteral("(Δ −")), qPrintable(lines[1]));
    QVERIFY2(lines[4].contains(QStringLiteral(" · misura: ΔdB S21 = ")), qPrintable(lines[4]));
    QCOMPARE(lines[4], QString::fromStdString(LadderMarkersDifference(design_, m1, m2)) +
                           QStringLiteral(" · ") + comparison->MarkersDifferenceAt(m1, m2, true));
}

void LadderMarkersTest::markersFollowTheAxisAndTheDesign() {
    auto* scale = view_->findChild<QComboBox*>(QStringLiteral("LadderFrequencyScale"));
    scale->setCurrentIndex(1); // linear
    Plot()->xAxis->setRange(-1e6, 3e6);
    Plot()->replot();
    QTest::mouseClick(Plot(), Qt::LeftButton, {}, PixelAt(-5e5));
    QTest::mouseClick(Plot(), Qt::RightButton, {}, PixelAt(2e6));
    QVERIFY2(MarkerText().startsWith(QStringLiteral("M1: f = −")), qPrintable(MarkerText()));
    const QString m2 = MarkerText().split(QLatin1Char('\n')).value(1);
    QVERIFY2(m2.startsWith(QStringLiteral("M2: f = ")), qPrintable(m2));

    // On a logarithmic axis the marker below 0 Hz goes; the other stays as it was.
    scale->setCurrentIndex(0);
    QCOMPARE(MarkerText(), m2);
    QVERIFY(!MarkerLabelShown(QStringLiteral("M1")));
    QVERIFY(MarkerLabelShown(QStringLiteral("M2")));

    // A new design starts without markers.
    window_->ShowLadder(design_);
    QCOMPARE(MarkerText(), QString::fromUtf8(kPlaceMarkersHint));
    QVERIFY(!MarkerLabelShown(QStringLiteral("M2")));
}

QTEST_MAIN(LadderMarkersTest)
#include "ladder_markers_test.moc"
