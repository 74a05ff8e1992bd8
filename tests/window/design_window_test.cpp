// The window "Progetto" driven as a person would: typing into its fields, choosing, clicking.
// Runs on the offscreen platform.

#include "find_control.h"
#include "window/design_window.h"
#include "window/schematic_view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace lchp;

Q_DECLARE_METATYPE(lchp::LadderAnalysisDesign)

class DesignWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithAWorkedDesign();
    void workedChebyshevTee();
    void eachBadFieldShowsItsMessageAndClearsTheResult_data();
    void eachBadFieldShowsItsMessageAndClearsTheResult();
    void soundFieldsEchoWhatTheyRead();
    void evenOrderOffersChoicesThatApply();
    void orderFromRequirements();
    void butterworthLeavesTheRippleAlone();
    void standardSeriesChangesTheTable();
    void analyzeHandsOnTheDesignAndItsMask();
    void exportsEachKindWhole_data();
    void exportsEachKindWhole();
    void failedExportLeavesTheFileAsItWas();

private:
    void Type(const char* field, const QString& text);
    QString Message(const char* field);
    QTableWidget* Table() { return FindControl<QTableWidget>(window_.get(), "Elements"); }
    QString Cell(int row, int column) { return Table()->item(row, column)->text(); }
    // "shown" or "cleared"; anything half-way is named part by part, for stale numbers.
    QString Result();

    std::unique_ptr<DesignWindow> window_;
};

void DesignWindowTest::init() {
    window_ = std::make_unique<DesignWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void DesignWindowTest::cleanup() {
    window_.reset();
}

void DesignWindowTest::Type(const char* field, const QString& text) {
    auto* edit = FindControl<QLineEdit>(window_.get(), field);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString DesignWindowTest::Message(const char* field) {
    auto* label = FindControl<QLabel>(window_.get(), (QByteArray(field) + "Message").constData());
    return label->isVisible() ? label->text() : QString();
}

QString DesignWindowTest::Result() {
    const bool table = Table()->rowCount() > 0;
    const bool schematic = FindControl<SchematicView>(window_.get(), "Schematic")->HasLayout();
    const bool analyze = FindControl<QPushButton>(window_.get(), "Analyze")->isEnabled();
    const bool figures =
        !FindControl<QGroupBox>(window_.get(), "KeyFigures")->findChildren<QLabel*>().isEmpty();
    const bool design = window_->Design().has_value();
    if (table && schematic && analyze && figures && design) {
        return QStringLiteral("shown");
    }
    if (!table && !schematic && !analyze && !figures && !design) {
        return QStringLiteral("cleared");
    }
    return QStringLiteral("mixed: table %1, schematic %2, analyze %3, figures %4, design %5")
        .arg(table)
        .arg(schematic)
        .arg(analyze)
        .arg(figures)
        .arg(design);
}

void DesignWindowTest::opensWithAWorkedDesign() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("Progetto[*]"));
    QVERIFY(window_->isWindow());
    QCOMPARE(Result(), QStringLiteral("shown"));
    // Resizable, and it fits a laptop screen.
    QVERIFY(window_->minimumSizeHint().width() <= 1280);
    window_->resize(900, 600);
    QVERIFY(window_->width() <= 1280);
}

void DesignWindowTest::workedChebyshevTee() {
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("Ripple", "0,1");
    Type("Cutoff", "1 MHz");
    FindControl<QSpinBox>(window_.get(), "Order")->setValue(5);
    Type("SourceR", "50");
    Type("LoadR", "50");
    QTest::mouseClick(FindControl<QRadioButton>(window_.get(), "FormTee"), Qt::LeftButton);
    QCOMPARE(Result(), QStringLiteral("shown"));
    QCOMPARE(Table()->rowCount(), 5);
    const char* designators[] = {"C1", "L2", "C3", "L4", "C5"};
    for (int row = 0; row < 5; ++row) {
        QCOMPARE(Cell(row, 0), QString::fromLatin1(designators[row]));
    }
    QCOMPARE(Cell(0, 1), QStringLiteral("Condensatore in serie"));
    QCOMPARE(Cell(1, 1), QStringLiteral("Induttore in parallelo"));
    // C1 = 1 / (2 pi 1 MHz 1.1468 50 ohm) = 2.776 nF, the handbooks' g1 for 0.1 dB, N = 5.
    QCOMPARE(Cell(0, 2), QStringLiteral("2,776 nF"));
    QCOMPARE(Cell(0, 3), QStringLiteral("2,700 nF"));
    QVERIFY(Table()->horizontalHeaderItem(3)->text().endsWith(QStringLiteral("C E24)")));
    auto* status = FindControl<QLabel>(window_.get(), "Status");
    QVERIFY2(status->text().startsWith(QStringLiteral("Chebyshev 0,1 dB, N = 5, forma T")),
             qPrintable(status->text()));
    const QString figures = [&] {
        QString all;
        for (const QLabel* label :
             FindControl<QGroupBox>(window_.get(), "KeyFigures")->findChildren<QLabel*>()) {
            all += label->text() + QLatin1Char('\n');
        }
        return all;
    }();
    QVERIFY2(figures.contains(QStringLiteral("Frequenza a \u22123 dB")), qPrintable(figures));
    QVERIFY(figures.contains(QStringLiteral("Fine dell'ondulazione")));
    QVERIFY(figures.contains(QStringLiteral("1,000 MHz")));
    QVERIFY(figures.contains(QStringLiteral("Perdita di ritorno minima in banda")));
    // 0.1 dB ripple: 1 - |S21|^2 = 1 - 10^(-0.01) at the ripple's troughs, 16.43 dB.
    QVERIFY(figures.contains(QStringLiteral("16,43 dB")));
}

void DesignWindowTest::eachBadFieldShowsItsMessageAndClearsTheResult_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty cut-off")
        << QByteArray("Cutoff") << QString() << QStringLiteral("Campo vuoto: scrivere un valore.");
    QTest::newRow("zero cut-off")
        << QByteArray("Cutoff") << QStringLiteral("0")
        << QStringLiteral("La frequenza di taglio deve essere un numero finito maggiore di zero.");
    QTest::newRow("negative source")
        << QByteArray("SourceR") << QStringLiteral("-50")
        << QStringLiteral("La resistenza del generatore deve essere un numero finito maggiore di "
                          "zero.");
    QTest::newRow("load beyond a double")
        << QByteArray("LoadR") << QStringLiteral("1e999")
        << QStringLiteral("Numero troppo grande: oltre il massimo che si può rappresentare (circa "
                          "1,8e308).");
    QTest::newRow("ripple as words") << QByteArray("Ripple") << QStringLiteral("poco")
                                     << QStringLiteral("«poco» non è un numero: scrivere per "
                                                       "esempio 2,2k o 4.7n.");
    QTest::newRow("ripple beyond 3 dB")
        << QByteArray("Ripple") << QStringLiteral("3,5")
        << QStringLiteral("L'ondulazione deve essere compresa tra 0,001 e 3 dB.");
    QTest::newRow("stop edge above the cut-off")
        << QByteArray("StopEdge") << QStringLiteral("2M")
        << QStringLiteral("In un passa-alto la frequenza della banda attenuata deve essere minore "
                          "di quella di taglio.");
    QTest::newRow("resistance in hertz")
        << QByteArray("SourceR") << QStringLiteral("50 Hz")
        << QStringLiteral("Unità sbagliata: «Hz» qui non vale, il valore è in Ω.");
}

void DesignWindowTest::eachBadFieldShowsItsMessageAndClearsTheResult() {
    QFETCH(QByteArray, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("StopAttenuation", "40");
    Type("StopEdge", "500k");
    QCOMPARE(Result(), QStringLiteral("shown"));
    Type(field.constData(), text);
    QCOMPARE(Message(field.constData()), message);
    QCOMPARE(Result(), QStringLiteral("cleared"));
    // Only the bad field speaks: the others echo what they read, in grey, or are silent.
    for (const char* other :
         {"Ripple", "Cutoff", "StopEdge", "StopAttenuation", "SourceR", "LoadR"}) {
        if (field != other) {
            QVERIFY2(Message(other).isEmpty() || Message(other).startsWith(QLatin1Char('=')),
                     other);
        }
    }
    // Put right, the design comes back at once.
    Type(field.constData(), field == "StopEdge" ? QStringLiteral("500k")
                            : field == "Ripple" ? QStringLiteral("0,5")
                            : field == "Cutoff" ? QStringLiteral("1M")
                                                : QStringLiteral("50"));
    QCOMPARE(Result(), QStringLiteral("shown"));
}

void DesignWindowTest::soundFieldsEchoWhatTheyRead() {
    Type("Cutoff", "2,2k");
    QCOMPARE(Message("Cutoff"), QStringLiteral("= 2,200 kHz"));
    // A thousands point is read as a decimal one: the echo shows it before anything is built.
    Type("Cutoff", "1.000");
    QCOMPARE(Message("Cutoff"), QStringLiteral("= 1,000 Hz"));
    Type("LoadR", "0,1k");
    QCOMPARE(Message("LoadR"), QStringLiteral("= 100,0 \u03A9"));
}

void DesignWindowTest::evenOrderOffersChoicesThatApply() {
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("Ripple", "0,5");
    FindControl<QSpinBox>(window_.get(), "Order")->setValue(4);
    Type("SourceR", "50");
    Type("LoadR", "50");
    QCOMPARE(Result(), QStringLiteral("cleared"));
    QVERIFY(Message("LoadR").startsWith(
        QStringLiteral("Un Chebyshev di ordine pari non si può realizzare con RL = RS")));
    auto* status = FindControl<QLabel>(window_.get(), "Status");
    QVERIFY(status->text().contains(Message("LoadR")));
    auto* choices = FindControl<QWidget>(window_.get(), "Alternatives");
    QVERIFY(choices->isVisible());
    const QList<QPushButton*> buttons = choices->findChildren<QPushButton*>();
    QVERIFY(buttons.size() >= 2);
    // Each choice, clicked, gives a design; the form says what it changed.
    for (int i = 0; i < buttons.size(); ++i) {
        auto* button = FindControl<QPushButton>(
            window_.get(), QStringLiteral("Alternative%1").arg(i).toLatin1().constData());
        const QString label = button->text();
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(Result(), QStringLiteral("shown"));
        QVERIFY(Message("LoadR").startsWith(QLatin1Char('=')));
        if (label.startsWith(QStringLiteral("RL = "))) {
            QCOMPARE(FindControl<QLineEdit>(window_.get(), "LoadR")->text(), label.mid(5));
        }
        if (label == QStringLiteral("N = 5")) {
            QCOMPARE(FindControl<QSpinBox>(window_.get(), "Order")->value(), 5);
        }
        // Back to the unrealisable form for the next choice.
        QTest::mouseClick(FindControl<QRadioButton>(window_.get(), "FormPi"), Qt::LeftButton);
        FindControl<QSpinBox>(window_.get(), "Order")->setValue(4);
        Type("LoadR", "50");
        QCOMPARE(Result(), QStringLiteral("cleared"));
    }
}

void DesignWindowTest::orderFromRequirements() {
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Butterworth");
    FindControl<QSpinBox>(window_.get(), "Order")->setValue(0);
    Type("StopEdge", "");
    Type("StopAttenuation", "");
    QCOMPARE(Result(), QStringLiteral("cleared"));
    QVERIFY(Message("StopEdge").startsWith(QStringLiteral("Campo vuoto: per scegliere l'ordine")));
    Type("Cutoff", "1M");
    Type("StopEdge", "250k");
    Type("StopAttenuation", "60");
    QCOMPARE(Result(), QStringLiteral("shown"));
    // 10 log10(1 + 4^(2N)) reaches 60 dB at N = 5 (60.21 dB).
    QCOMPARE(Table()->rowCount(), 5);
    Type("StopAttenuation", "500");
    QCOMPARE(Result(), QStringLiteral("cleared"));
    QVERIFY(Message("StopAttenuation").startsWith(QStringLiteral("La banda attenuata richiede")));
}

void DesignWindowTest::butterworthLeavesTheRippleAlone() {
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("Ripple", "nonsense");
    QCOMPARE(Result(), QStringLiteral("cleared"));
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Butterworth");
    QCOMPARE(Result(), QStringLiteral("shown"));
    QVERIFY(!FindControl<QLineEdit>(window_.get(), "Ripple")->isEnabled());
    QVERIFY(!FindControl<QCheckBox>(window_.get(), "CutoffAtMinus3dB")->isEnabled());
    QVERIFY(Message("Ripple").isEmpty());
}

void DesignWindowTest::standardSeriesChangesTheTable() {
    // pi form: L1 C2 L3 C4 L5, each kind in its own series.
    Type("Cutoff", "1M");
    const QString exact = Cell(0, 2);
    const QString capacitor = Cell(1, 3);
    FindControl<QComboBox>(window_.get(), "InductorSeries")->setCurrentText("E6");
    QVERIFY(Table()->horizontalHeaderItem(3)->text().contains(QStringLiteral("L E6")));
    const QString e6 = Cell(0, 3);
    QCOMPARE(Cell(1, 3), capacitor);
    FindControl<QComboBox>(window_.get(), "InductorSeries")->setCurrentText("E96");
    QVERIFY(Table()->horizontalHeaderItem(3)->text().contains(QStringLiteral("L E96")));
    QCOMPARE(Cell(0, 2), exact);
    QVERIFY(Cell(0, 3) != e6);
    QVERIFY(Cell(0, 4).endsWith(QStringLiteral(" %")));
    QCOMPARE(Cell(1, 3), capacitor);
    FindControl<QComboBox>(window_.get(), "CapacitorSeries")->setCurrentText("E6");
    QVERIFY(Cell(1, 3) != capacitor);
}

void DesignWindowTest::analyzeHandsOnTheDesignAndItsMask() {
    qRegisterMetaType<LadderAnalysisDesign>();
    QSignalSpy spy(window_.get(), &DesignWindow::AnalyzeRequested);
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("Ripple", "0,1");
    Type("Cutoff", "1M");
    Type("StopEdge", "500k");
    Type("StopAttenuation", "30");
    FindControl<QComboBox>(window_.get(), "InductorSeries")->setCurrentText("E12");
    FindControl<QComboBox>(window_.get(), "CapacitorSeries")->setCurrentText("E12");
    QTest::mouseClick(FindControl<QPushButton>(window_.get(), "Analyze"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    const auto design = spy.at(0).at(0).value<LadderAnalysisDesign>();
    QCOMPARE(design.network.elements.size(), window_->Design()->network.elements.size());
    QCOMPARE(design.standardSeries, ESeries::E12);
    QVERIFY(design.standard.has_value());
    // The pass band from the ripple edge, the stop band up to its edge.
    QCOMPARE(design.mask.limits.size(), std::size_t{2});
    QCOMPARE(design.mask.limits[0].lowHz, 1e6);
    QCOMPARE(design.mask.limits[1].highHz, 5e5);
    QCOMPARE(design.referenceHz, 1e6);
}

void DesignWindowTest::exportsEachKindWhole_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("start");
    QTest::newRow("Touchstone") << static_cast<int>(DesignExport::Touchstone)
                                << QStringLiteral("! Passa-alto LC Chebyshev 0,1 dB, N = 5");
    QTest::newRow("netlist") << static_cast<int>(DesignExport::SpiceNetlist)
                             << QStringLiteral("Passa-alto LC Chebyshev 0,1 dB, N = 5");
    QTest::newRow("curves") << static_cast<int>(DesignExport::CurvesCsv)
                            << QStringLiteral("frequenza (Hz),S21 (dB)");
    QTest::newRow("curves for Italian Excel") << static_cast<int>(DesignExport::CurvesCsvItalian)
                                              << QStringLiteral("\uFEFFfrequenza (Hz);S21 (dB)");
    QTest::newRow("components") << static_cast<int>(DesignExport::ComponentsCsv)
                                << QStringLiteral("sigla,componente");
    QTest::newRow("components for Italian Excel")
        << static_cast<int>(DesignExport::ComponentsCsvItalian)
        << QStringLiteral("sigla;componente");
}

void DesignWindowTest::exportsEachKindWhole() {
    QFETCH(int, kind);
    QFETCH(QString, start);
    FindControl<QComboBox>(window_.get(), "Approximation")->setCurrentText("Chebyshev");
    Type("Ripple", "0,1");
    Type("Cutoff", "1M");
    FindControl<QSpinBox>(window_.get(), "Order")->setValue(5);
    QVERIFY(FindControl<QPushButton>(window_.get(), "Export")->isEnabled());
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("uscita"));
    QCOMPARE(window_->Export(static_cast<DesignExport>(kind), path), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QString text = QString::fromUtf8(bytes);
    // Bytes, not text: a byte order mark is part of what is checked.
    QVERIFY2(bytes.startsWith(start.toUtf8()), qPrintable(text.left(80)));
    QVERIFY(text.endsWith(QLatin1Char('\n')));
    QVERIFY(!text.contains(QStringLiteral("nan")) && !text.contains(QStringLiteral("inf")));
    // Nothing else is left in the folder: no temporary file beside it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void DesignWindowTest::failedExportLeavesTheFileAsItWas() {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("progetto.s2p"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("il file di prima\n");
    }
    // No design: nothing to write, and the file stays.
    Type("Cutoff", "");
    QVERIFY(!FindControl<QPushButton>(window_.get(), "Export")->isEnabled());
    QVERIFY(window_->Export(DesignExport::Touchstone, path).startsWith(QStringLiteral("Nessun")));
    // A folder that does not exist: the message names the cause.
    Type("Cutoff", "1M");
    const QString missing = folder.filePath(QStringLiteral("manca/progetto.s2p"));
    const QString failure = window_->Export(DesignExport::Touchstone, missing);
    QVERIFY2(failure.contains(QStringLiteral("Nessun file è stato salvato")), qPrintable(failure));
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("il file di prima\n"));
    QVERIFY(!QFile::exists(missing));
}

QTEST_MAIN(DesignWindowTest)
#include "design_window_test.moc"
