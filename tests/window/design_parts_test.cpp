// The real parts of the window "Progetto": the panel of losses and tolerances, the yield run on a
// thread of its own, the envelope handed to the analysis, and the report and bill of materials.
// Runs on the offscreen platform.

#include "designer/element_table.h"
#include "find_control.h"
#include "window/design_window.h"
#include "window/ladder_analysis_view.h"
#include "window/real_parts_panel.h"
#include "window/yield_run_panel.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <qcustomplot.h>

using namespace lchp;

Q_DECLARE_METATYPE(lchp::LadderAnalysisDesign)

class DesignPartsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fitsASmallScreen();
    void badPartsFieldShowsItsMessageAndRunsNothing_data();
    void badPartsFieldShowsItsMessageAndRunsNothing();
    void lossesReachTheFiguresAndTheAnalysis();
    void yieldRunCompletesAndRepeatsWithItsSeed();
    void cancelLeavesTheLastCompleteResult();
    void changeDuringARunDropsItsResult();
    void envelopeGoesToTheAnalysisForItsDesignOnly();
    void eachKindKeepsItsSeriesInTheAnalysis();
    void reportAndBillOfMaterialsWrittenWhole();
    void noDesignWritesNothing();

private:
    void Type(const char* field, const QString& text);
    QString Message(const char* field);
    QString Figures();
    // The value of the figure with losses and standard values named name; empty without one.
    QString Figure(const QString& name);
    // Presses "Calcola resa" and waits for the run to end.
    void RunYield();
    YieldRunPanel* Run() { return window_->YieldRun(); }
    QPushButton* Start() { return FindControl<QPushButton>(window_.get(), "StartYield"); }
    LadderAnalysisDesign Analyzed();

    std::unique_ptr<DesignWindow> window_;
};

void DesignPartsTest::init() {
    qRegisterMetaType<LadderAnalysisDesign>();
    window_ = std::make_unique<DesignWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    Type("Trials", "200");
}

void DesignPartsTest::cleanup() {
    window_.reset();
}

void DesignPartsTest::Type(const char* field, const QString& text) {
    auto* edit = FindControl<QLineEdit>(window_.get(), field);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString DesignPartsTest::Message(const char* field) {
    auto* label = FindControl<QLabel>(window_.get(), (QByteArray(field) + "Message").constData());
    return label->isVisible() ? label->text() : QString();
}

QString DesignPartsTest::Figures() {
    QString all;
    for (const QLabel* label :
         FindControl<QGroupBox>(window_.get(), "KeyFigures")->findChildren<QLabel*>()) {
        all += label->text() + QLatin1Char('\n');
    }
    return all;
}

QString DesignPartsTest::Figure(const QString& name) {
    const QString start = name + QStringLiteral(": ");
    for (const QLabel* label :
         FindControl<QGroupBox>(window_.get(), "KeyFigures")->findChildren<QLabel*>()) {
        if (label->objectName() == QStringLiteral("RealPartsFigure") &&
            label->text().startsWith(start)) {
            return label->text().mid(start.size());
        }
    }
    return {};
}

void DesignPartsTest::RunYield() {
    QSignalSpy finished(Run(), &YieldRunPanel::Finished);
    QVERIFY(Start()->isEnabled());
    QTest::mouseClick(Start(), Qt::LeftButton);
    QVERIFY(finished.wait(60000));
}

LadderAnalysisDesign DesignPartsTest::Analyzed() {
    QSignalSpy spy(window_.get(), &DesignWindow::AnalyzeRequested);
    QTest::mouseClick(FindControl<QPushButton>(window_.get(), "Analyze"), Qt::LeftButton);
    if (spy.count() != 1) {
        qFatal("Analizza gave %d designs", static_cast<int>(spy.count()));
    }
    return spy.at(0).at(0).value<LadderAnalysisDesign>();
}

void DesignPartsTest::fitsASmallScreen() {
    const QSize least = window_->minimumSizeHint();
    QVERIFY2(least.width() <= 1366 && least.height() <= 768,
             qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
}

void DesignPartsTest::badPartsFieldShowsItsMessageAndRunsNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("Q zero") << "InductorQ"
                            << "0"
                            << "Q";
    QTest::newRow("Q negative") << "CapacitorQ"
                                << "-20"
                                << "Q";
    QTest::newRow("series R negative") << "InductorSeriesR"
                                       << "-1"
                                       << "";
    QTest::newRow("tolerance negative") << "InductorTolerance"
                                        << "-1"
                                        << "";
    QTest::newRow("tolerance 100 %") << "CapacitorTolerance"
                                     << "100"
                                     << "100";
    QTest::newRow("no trials") << "Trials"
                               << "0"
                               << "";
    QTest::newRow("trials over the limit") << "Trials"
                                           << "1000001"
                                           << "";
    QTest::newRow("seed not a number") << "Seed"
                                       << "abc"
                                       << "";
    QTest::newRow("seed negative") << "Seed"
                                   << "-3"
                                   << "";
}

void DesignPartsTest::badPartsFieldShowsItsMessageAndRunsNothing() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, says);
    const QByteArray name = field.toLatin1();
    QVERIFY(Start()->isEnabled());
    Type(name.constData(), text);
    const QString message = Message(name.constData());
    QVERIFY2(!message.isEmpty(), qPrintable(field));
    QVERIFY2(message.contains(says), qPrintable(message));
    // Nothing computed from it: no design shown, no run to start, no analysis.
    QVERIFY(!window_->Design().has_value());
    QVERIFY(!Start()->isEnabled());
    QVERIFY(!FindControl<QPushButton>(window_.get(), "Analyze")->isEnabled());
    QVERIFY(!window_->Parts()->Settings().has_value());
    // Put right, everything is back.
    Type(name.constData(), field == QStringLiteral("Trials")     ? QStringLiteral("200")
                           : field == QStringLiteral("Seed")     ? QStringLiteral("1")
                           : field.endsWith(QStringLiteral("Q")) ? QString()
                                                                 : QStringLiteral("2"));
    QVERIFY(Message(name.constData()).isEmpty());
    QVERIFY(window_->Design().has_value());
    QVERIFY(Start()->isEnabled());
}

void DesignPartsTest::lossesReachTheFiguresAndTheAnalysis() {
    const QString added = QStringLiteral("Perdita aggiunta dalle perdite dei componenti");
    QCOMPARE(Figure(added), QStringLiteral("0,00 dB"));
    const LadderAnalysisDesign ideal = Analyzed();
    Type("InductorQ", "30");
    Type("CapacitorSeriesR", "0,1");
    QVERIFY(Message("InductorQ").isEmpty());
    // A Q of 30 takes a good part of a dB from a 5th-order pass band.
    QVERIFY2(Figure(added).endsWith(QStringLiteral(" dB")) &&
                 Figure(added) != QStringLiteral("0,00 dB"),
             qPrintable(Figures()));
    const LadderAnalysisDesign lossy = Analyzed();
    QCOMPARE(lossy.network.elements.size(), ideal.network.elements.size());
    for (const LadderElement& element : lossy.network.elements) {
        if (element.kind == ElementKind::Inductor) {
            QCOMPARE(element.loss.q, 30.0);
        } else {
            QCOMPARE(element.loss.seriesR, 0.1);
        }
    }
    // The standard twin keeps the losses as well.
    QVERIFY(lossy.standard.has_value());
    QCOMPARE(lossy.standard->elements[0].loss.q, 30.0);
}

void DesignPartsTest::yieldRunCompletesAndRepeatsWithItsSeed() {
    RunYield();
    QVERIFY(Run()->Outcome().has_value());
    const YieldOutcome first = *Run()->Outcome();
    QCOMPARE(first.result.trials, std::size_t{200});
    QCOMPARE(first.seed, std::uint64_t{1});
    QCOMPARE(first.result.minS21Db.size(), first.frequencies.size());
    QVERIFY(!first.ranking.empty());
    const QString shown = FindControl<QLabel>(window_.get(), "YieldResult")->text();
    QVERIFY2(shown.contains(QStringLiteral("su 200")) && shown.contains(QStringLiteral("seme 1")),
             qPrintable(shown));
    QVERIFY(
        FindControl<QLabel>(window_.get(), "YieldRanking")->text().contains(QStringLiteral("L1")));
    QCOMPARE(FindControl<QProgressBar>(window_.get(), "YieldProgress")->value(), 200);

    // Another seed and back: the same seed gives the same run to the bit.
    Type("Seed", "7");
    QVERIFY(!Run()->Outcome().has_value());
    RunYield();
    Type("Seed", "1");
    RunYield();
    const YieldOutcome again = *Run()->Outcome();
    QCOMPARE(again.result.passed, first.result.passed);
    QVERIFY(again.result.minS21Db == first.result.minS21Db);
    QVERIFY(again.result.maxS21Db == first.result.maxS21Db);
    QVERIFY(again.result.maxS11Db == first.result.maxS11Db);
    QVERIFY(again.ranking == first.ranking);
}

// A run long enough to cancel by hand: the window's own design at the most trials.
YieldJob LongJob(const DesignWindow& window) {
    const auto document = window.Document();
    if (!document) {
        qFatal("no design");
    }
    YieldJob job;
    job.request.nominal = window.Design()->network;
    job.request.tolerances = document->yield.tolerances;
    job.request.mask.limits.push_back({1e6, 1e7, -1, true});
    job.request.frequencies = MaskFrequencies(job.request.mask, 500);
    job.request.trials = kMaxTrials;
    job.cutoffHz = 1e6;
    return job;
}

void DesignPartsTest::cancelLeavesTheLastCompleteResult() {
    // With no result yet, a cancelled run leaves none.
    QSignalSpy finished(Run(), &YieldRunPanel::Finished);
    QVERIFY(Run()->Start(LongJob(*window_)));
    QVERIFY(!Start()->isEnabled());
    // The window answers while the trials run: the progress bar moves.
    QTRY_VERIFY_WITH_TIMEOUT(FindControl<QProgressBar>(window_.get(), "YieldProgress")->value() > 0,
                             30000);
    QVERIFY(!Run()->Start(LongJob(*window_))); // one run at a time
    QTest::mouseClick(FindControl<QPushButton>(window_.get(), "CancelYield"), Qt::LeftButton);
    QVERIFY(finished.wait(30000));
    QVERIFY(!Run()->Outcome().has_value());
    QVERIFY(!Run()->Running());

    // After a complete run, a cancelled one leaves it as it was.
    RunYield();
    const YieldOutcome complete = *Run()->Outcome();
    finished.clear();
    QVERIFY(Run()->Start(LongJob(*window_)));
    Run()->Cancel();
    QVERIFY(finished.wait(30000));
    QVERIFY(Run()->Outcome().has_value());
    QCOMPARE(Run()->Outcome()->result.trials, complete.result.trials);
    QVERIFY(Run()->Outcome()->result.minS21Db == complete.result.minS21Db);
    QVERIFY(Start()->isEnabled());
}

void DesignPartsTest::changeDuringARunDropsItsResult() {
    QSignalSpy finished(Run(), &YieldRunPanel::Finished);
    QVERIFY(Run()->Start(LongJob(*window_)));
    Type("InductorTolerance", "10");
    // The run for the old settings is given up at once; nothing of it ever shows.
    QVERIFY(!Run()->Running());
    QVERIFY(Start()->isEnabled());
    QVERIFY(!Run()->Outcome().has_value());
    RunYield();
    QVERIFY(Run()->Outcome().has_value());
    QCOMPARE(Run()->Outcome()->result.trials, std::size_t{200});
}

void DesignPartsTest::envelopeGoesToTheAnalysisForItsDesignOnly() {
    QVERIFY(!Analyzed().envelope.has_value());
    RunYield();
    const LadderAnalysisDesign design = Analyzed();
    QVERIFY(design.envelope.has_value());
    const LadderEnvelope& envelope = *design.envelope;
    QCOMPARE(envelope.f, Run()->Outcome()->frequencies);
    QCOMPARE(envelope.trials, std::size_t{200});
    for (std::size_t i = 0; i < envelope.f.size(); ++i) {
        QVERIFY(envelope.minS21Db[i] <= envelope.maxS21Db[i]);
    }

    // The analysis draws it as a band in the legend.
    LadderAnalysisView view;
    view.SetDesign(design);
    auto* plot = FindControl<QCustomPlot>(&view, "LadderPlot");
    bool named = false;
    for (int i = 0; i < plot->legend->itemCount(); ++i) {
        auto* item = qobject_cast<QCPPlottableLegendItem*>(plot->legend->item(i));
        if (item != nullptr &&
            item->plottable()->name() == QStringLiteral("Inviluppo S21 (200 prove)")) {
            named = item->plottable()->visible();
        }
    }
    QVERIFY(named);

    Type("CapacitorTolerance", "1");
    QVERIFY(!Analyzed().envelope.has_value());
}

void DesignPartsTest::eachKindKeepsItsSeriesInTheAnalysis() {
    FindControl<QComboBox>(window_.get(), "InductorSeries")->setCurrentText("E6");
    FindControl<QComboBox>(window_.get(), "CapacitorSeries")->setCurrentText("E96");
    const LadderAnalysisDesign design = Analyzed();
    QCOMPARE(StandardSeriesText(design), std::string("L E6, C E96"));
    QVERIFY(design.standard.has_value());
    LadderAnalysisView view;
    view.SetDesign(design);
    // The standard values the analysis lists are those of its standard twin, kind by kind.
    const QStringList listed =
        FindControl<QLabel>(&view, "LadderStandardValues")->text().split(QLatin1Char('\n'));
    const std::vector<ElementRow> rows =
        ElementRows(design.network, PartSeries{ESeries::E6, ESeries::E96});
    QCOMPARE(listed.size(), static_cast<qsizetype>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LadderElement& element = design.standard->elements[i];
        const auto nearest =
            NearestStandard(design.network.elements[i].value,
                            element.kind == ElementKind::Inductor ? ESeries::E6 : ESeries::E96);
        QVERIFY(nearest.has_value());
        QCOMPARE(element.value, nearest->value);
        QVERIFY2(listed[static_cast<qsizetype>(i)].startsWith(
                     QString::fromStdString(rows[i].designator + ": " + rows[i].standard)),
                 qPrintable(listed[static_cast<qsizetype>(i)]));
    }
    QVERIFY(FindControl<QLabel>(&view, "StandardVerdict")
                ->text()
                .startsWith(QStringLiteral("Valori standard L E6, C E96")));
}

void DesignPartsTest::reportAndBillOfMaterialsWrittenWhole() {
    QTemporaryDir dir;
    Type("InductorQ", "80");
    RunYield();
    const QString report = dir.filePath(QStringLiteral("rapporto.pdf"));
    QCOMPARE(window_->ExportReport(report), QString());
    QFile pdf(report);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.trimmed().endsWith("%%EOF"));

    const QString bom = dir.filePath(QStringLiteral("distinta.csv"));
    QCOMPARE(window_->ExportBillOfMaterials(bom, CsvDecimals::DecimalComma), QString());
    QFile csv(bom);
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6); // header and five parts
    QVERIFY(lines[0].startsWith(QStringLiteral("sigla;")));
    QVERIFY2(lines[1].startsWith(QStringLiteral("L1;")) &&
                 lines[1].contains(QStringLiteral(";80;")),
             qPrintable(lines[1]));
}

void DesignPartsTest::noDesignWritesNothing() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rapporto.pdf"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    Type("Seed", "x");
    QVERIFY(!window_->ExportReport(path).isEmpty());
    QVERIFY(!window_->ExportBillOfMaterials(path, CsvDecimals::DecimalPoint).isEmpty());
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("kept"));
}

QTEST_MAIN(DesignPartsTest)
#include "design_parts_test.moc"
