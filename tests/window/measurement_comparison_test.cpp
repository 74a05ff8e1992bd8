// "Confronta con misura…" on the analysis page of a designed ladder: a measured file drawn over
// the design with the differences at the tracer, the diagnosis in its own window, and files that
// cannot be used explained without touching what is shown. Runs on the offscreen platform.

#include "synthesis/high_pass_design.h"
#include "touchstone/ladder_touchstone.h"
#include "window/diagnosis_view.h"
#include "window/ladder_analysis_view.h"
#include "window/measurement_comparison.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <memory>
#include <qcustomplot.h>

using namespace lchp;

class MeasurementComparisonTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void overlaysTheMeasurementAndDiagnosesThePartOff();
    void filesThatCannotBeUsedAreExplained();
    void aNewDesignDropsTheMeasurement();

private:
    QString Write(const char* name, const QByteArray& bytes);
    QString MeasuredFile(double c2Factor);
    QStringList GraphNames() const;

    QTemporaryDir folder_;
    LadderAnalysisDesign design_;
    std::unique_ptr<LadderAnalysisView> view_;
};

void MeasurementComparisonTest::init() {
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
    view_ = std::make_unique<LadderAnalysisView>();
    view_->resize(1000, 600);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    view_->SetDesign(design_);
}

void MeasurementComparisonTest::cleanup() {
    view_.reset();
}

QString MeasurementComparisonTest::Write(const char* name, const QByteArray& bytes) {
    const QString path = folder_.filePath(QLatin1String(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return {};
    }
    return path;
}

// The design as built with C2 off by c2Factor and coils of Q 80, as the program exports it.
QString MeasurementComparisonTest::MeasuredFile(double c2Factor) {
    LadderNetwork built = design_.network;
    built.elements[1].value *= c2Factor;
    for (LadderElement& element : built.elements) {
        if (element.kind == ElementKind::Inductor) {
            element.loss = {80, QLaw::ResistanceAtQFrequency, 1e6, 0};
        }
    }
    std::vector<double> f;
    for (int i = 0; i <= 200; ++i) {
        f.push_back(1e5 * std::pow(100.0, i / 200.0));
    }
    const ExportText text = LadderTouchstone(built, f, TouchstoneFormat::DecibelAngle, "banco");
    return text.content ? Write("misura.s2p", QByteArray::fromStdString(*text.content)) : QString();
}

QStringList MeasurementComparisonTest::GraphNames() const {
    QStringList names;
    auto* plot = view_->findChild<QCustomPlot*>(QStringLiteral("LadderPlot"));
    for (int i = 0; i < plot->graphCount(); ++i) {
        names << plot->graph(i)->name();
    }
    return names;
}

void MeasurementComparisonTest::overlaysTheMeasurementAndDiagnosesThePartOff() {
    QVERIFY(view_->findChild<QPushButton*>(QStringLiteral("CompareMeasurement")) != nullptr);
    const QString path = MeasuredFile(0.88);
    QVERIFY(!path.isEmpty());
    MeasurementComparison* comparison = view_->Comparison();
    QCOMPARE(comparison->OpenFile(path), QString());

    QVERIFY(GraphNames().contains(QStringLiteral("S21 misurato (dB)")));
    QVERIFY(GraphNames().contains(QStringLiteral("S11 misurato (dB)")));
    QVERIFY(GraphNames().contains(QStringLiteral("S21 dai valori trovati (dB)")));

    // The tracer reads the measurement and its difference from the design.
    auto* plot = view_->findChild<QCustomPlot*>(QStringLiteral("LadderPlot"));
    const QPoint at(plot->xAxis->coordToPixel(1e6), plot->yAxis->coordToPixel(-10));
    QTest::mouseMove(plot, at);
    const QString tracer = view_->findChild<QLabel*>(QStringLiteral("LadderTracer"))->text();
    QVERIFY2(tracer.contains(QStringLiteral("misura a 1,000 MHz: S21 ")), qPrintable(tracer));
    QVERIFY2(tracer.contains(QStringLiteral("(Δ ")), qPrintable(tracer));

    DiagnosisView* diagnosis = comparison->View();
    QVERIFY(diagnosis != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(diagnosis));
    QVERIFY(diagnosis->windowTitle().endsWith(QStringLiteral("misura.s2p")));
    const QTableWidget* table = diagnosis->Table();
    QCOMPARE(table->rowCount(), 8); // five values and three Q
    for (int row = 0; row < 5; ++row) {
        const QString part = table->item(row, 0)->text();
        const QString verdict = table->item(row, 5)->text();
        QCOMPARE(verdict.startsWith(QStringLiteral("fuori tolleranza")), part == "C2");
    }
    QCOMPARE(table->item(1, 3)->text(), QStringLiteral("−12,00 %"));
    QVERIFY(table->item(1, 6)->text().endsWith(QStringLiteral("F")));
    QCOMPARE(table->item(0, 6)->text(), QStringLiteral("—"));
    const QString summary =
        diagnosis->findChild<QLabel*>(QStringLiteral("DiagnosisSummary"))->text();
    QVERIFY2(summary.startsWith(QStringLiteral("Fit convergente")), qPrintable(summary));
}

void MeasurementComparisonTest::filesThatCannotBeUsedAreExplained() {
    MeasurementComparison* comparison = view_->Comparison();
    const int graphs = GraphNames().size();
    struct Case {
        const char* name;
        QString path;
        const char* inMessage;
    };
    const Case cases[] = {
        {"missing", folder_.filePath(QStringLiteral("assente.s2p")),
         "Impossibile aprire «assente.s2p»"},
        {"not Touchstone", Write("appunti.s2p", "misurato ieri\n1 2 3\n"),
         "«appunti.s2p» non si può usare. Riga 1: dati prima della riga delle opzioni"},
        {"four ports", Write("rete.s4p", "# Hz S RI R 50\n"), "è a 4 porte"},
        {"too few frequencies", Write("corto.s2p", "# Hz S RI R 50\n1e6 0 0 1 0 1 0 0 0\n"),
         "«corto.s2p»: Frequenze della misura sopra 0 Hz: 1; per 8 valori"},
    };
    for (const Case& c : cases) {
        const QString message = comparison->OpenFile(c.path);
        QVERIFY2(message.contains(QString::fromUtf8(c.inMessage)),
                 qPrintable(c.name + (": " + message)));
    }
    QCOMPARE(GraphNames().size(), graphs);
    QVERIFY(comparison->View() == nullptr);
    QVERIFY(!comparison->Report());
}

void MeasurementComparisonTest::aNewDesignDropsTheMeasurement() {
    const int graphs = GraphNames().size();
    QCOMPARE(view_->Comparison()->OpenFile(MeasuredFile(1.0)), QString());
    QCOMPARE(GraphNames().size(), graphs + 4);
    view_->SetDesign(design_);
    QCOMPARE(GraphNames().size(), graphs);
    QVERIFY(!view_->Comparison()->Report());
    QVERIFY(!view_->Comparison()->View()->isVisible());
    QVERIFY(view_->Comparison()->ReadoutAt(1e6, true).isEmpty());
}

QTEST_MAIN(MeasurementComparisonTest)
#include "measurement_comparison_test.moc"
