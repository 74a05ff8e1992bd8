// The way to "Progetto" from the main window and the analysis window, and its "Analizza" into the
// analysis window. Runs on the offscreen platform.

#include "design_file/design_file.h"
#include "filter/ladder_network.h"
#include "find_control.h"
#include "window/analysis_window.h"
#include "window/design_file_actions.h"
#include "window/design_window.h"
#include "window/form1.h"
#include "window/ladder_analysis_view.h"

#include <QComboBox>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>
#include <memory>
#include <qcustomplot.h>

using namespace lchp;

class DesignLaunchTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensByShortcutFromBothWindowsAndStaysOne();
    void analyzeShowsTheDesignWithItsMask();
    void closesWithTheMainWindow();
    void fileFromTheCommandLineOpensProgetto();
    void fileDroppedOnTheMainWindowOpensProgetto();
    void programStartsWithABadFile();
    void closingAsksAboutUnsavedChanges();

private:
    DesignWindow* OpenDesign(QWidget* from);
    void Type(QWidget* window, const char* field, const QString& text);

    // A design file at name in dir_: a third-order Butterworth at 10 kHz, or text.
    QString DesignFile(const QString& name, const QByteArray& text = {});

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Form1> form_;
};

void DesignLaunchTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->filePath("settings"));
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void DesignLaunchTest::cleanup() {
    form_.reset();
    dir_.reset();
}

QString DesignLaunchTest::DesignFile(const QString& name, const QByteArray& text) {
    DesignDocument document;
    document.requirements.approximation = Approximation::Butterworth;
    document.requirements.cutoffHz = 1e4;
    document.requirements.order = 3;
    const QString path = dir_->filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.isEmpty() ? QByteArray::fromStdString(*DesignFileText(document).content)
                                  : text);
    }
    return path;
}

DesignWindow* DesignLaunchTest::OpenDesign(QWidget* from) {
    QTest::keyClick(from, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    auto* design = form_->findChild<DesignWindow*>();
    if (design != nullptr && !QTest::qWaitForWindowExposed(design)) {
        return nullptr;
    }
    return design;
}

void DesignLaunchTest::Type(QWidget* window, const char* field, const QString& text) {
    auto* edit = FindControl<QLineEdit>(window, field);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void DesignLaunchTest::opensByShortcutFromBothWindowsAndStaysOne() {
    DesignWindow* design = OpenDesign(form_.get());
    QVERIFY(design != nullptr);
    QVERIFY(design->isVisible());
    design->close();

    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(form_.get(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    auto* analysis = form_->findChild<AnalysisWindow*>();
    QVERIFY(analysis != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    QToolButton* button = nullptr;
    for (QToolButton* candidate : analysis->findChildren<QToolButton*>()) {
        if (candidate->text() == QStringLiteral("Progetto…")) {
            button = candidate;
        }
    }
    QVERIFY2(button != nullptr, "the analysis window offers Progetto");
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(design->isVisible());
    design->close();
    analysis->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(analysis));
    QCOMPARE(OpenDesign(analysis), design);
    QCOMPARE(form_->findChildren<DesignWindow*>().size(), 1);
}

void DesignLaunchTest::analyzeShowsTheDesignWithItsMask() {
    DesignWindow* design = OpenDesign(form_.get());
    QVERIFY(design != nullptr);
    FindControl<QComboBox>(design, "Approximation")->setCurrentText("Chebyshev");
    Type(design, "Ripple", "0,1");
    Type(design, "Cutoff", "1M");
    FindControl<QSpinBox>(design, "Order")->setValue(5);
    QTest::mouseClick(FindControl<QRadioButton>(design, "FormTee"), Qt::LeftButton);
    Type(design, "StopEdge", "500k");
    Type(design, "StopAttenuation", "30");
    QTest::mouseClick(FindControl<QPushButton>(design, "Analyze"), Qt::LeftButton);

    auto* analysis = form_->findChild<AnalysisWindow*>();
    QVERIFY(analysis != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(analysis));
    auto* view = FindControl<LadderAnalysisView>(analysis, "LadderAnalysis");
    QCOMPARE(FindControl<QTabWidget>(analysis, "AnalysisPages")->currentWidget(), view);
    QVERIFY(view->Design().has_value());
    QVERIFY(view->Design()->title.starts_with("Chebyshev 0,1 dB, N = 5, forma T"));

    // The plotted S21 is the ladder's own, one point per pixel column or more.
    auto* plot = FindControl<QCustomPlot>(view, "LadderPlot");
    const LadderCurveSet& curves = view->Curves();
    QVERIFY(static_cast<int>(curves.f.size()) > plot->axisRect()->width());
    QCOMPARE(plot->graph(0)->data()->size(), static_cast<int>(curves.f.size()));
    const std::size_t middle = curves.f.size() / 2;
    QCOMPARE(curves.Of(DesignCurve::S21)[middle],
             NetworkSampleAt(design->Design()->network, curves.f[middle]).s21Db);
    // The view opens a decade either side of the cut-off, stop edge included.
    QCOMPARE(plot->xAxis->range().lower, 1e5);
    QCOMPARE(plot->xAxis->range().upper, 1e7);

    // Requirements: the pass band from 1 MHz and the stop band to 500 kHz, both shaded.
    int regions = 0; // besides the tracer's and the markers' lines and labels
    for (int i = 0; i < plot->itemCount(); ++i) {
        regions += qobject_cast<QCPItemRect*>(plot->item(i)) != nullptr ? 1 : 0;
    }
    QCOMPARE(regions, 2);
    auto* verdict = FindControl<QLabel>(view, "Verdict");
    QVERIFY2(verdict->text().startsWith(
                 QStringLiteral("Circuito calcolato: requisiti rispettati, margine minimo")),
             qPrintable(verdict->text()));
    // Each kind in its own series, by default inductors E12 and capacitors E24.
    const QString standardVerdict = FindControl<QLabel>(view, "StandardVerdict")->text();
    QVERIFY2(standardVerdict.startsWith(QStringLiteral("Valori standard L E12, C E24: requisiti")),
             qPrintable(standardVerdict));

    // A new classic design brings the classic page back.
    Type(form_.get(), "Text1", "1000000");
    Type(form_.get(), "Text2", "50");
    Type(form_.get(), "Text3", "0");
    QTest::mouseClick(FindControl<QPushButton>(form_.get(), "Command1"), Qt::LeftButton);
    QVERIFY(FindControl<QTabWidget>(analysis, "AnalysisPages")->currentIndex() == 0);
    QVERIFY(view->Design().has_value()); // and keeps the designed ladder on its page
}

void DesignLaunchTest::closesWithTheMainWindow() {
    DesignWindow* design = OpenDesign(form_.get());
    QVERIFY(design != nullptr);
    form_->close();
    QVERIFY(!design->isVisible());
}

void DesignLaunchTest::fileFromTheCommandLineOpensProgetto() {
    const QString bad = DesignFile(QStringLiteral("bad.json"), "{\"version\": 1}");
    form_->OpenDesignFile(bad);
    auto* design = form_->findChild<DesignWindow*>();
    QVERIFY(design != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(design));
    const QString message = FindControl<QLabel>(design, "FileMessage")->text();
    QVERIFY2(message.contains(QStringLiteral("«bad.json»")) &&
                 message.contains(QStringLiteral("«requirements»")),
             qPrintable(message));
    QVERIFY(design->Files()->Path().isEmpty());
    QVERIFY2(design->Design().has_value(), "the first design is still shown");

    const QString good = DesignFile(QStringLiteral("buono.json"));
    form_->OpenDesignFile(good);
    QCOMPARE(form_->findChildren<DesignWindow*>().size(), 1);
    QCOMPARE(design->Files()->Path(), good);
    QCOMPARE(design->windowTitle(), QStringLiteral("buono.json[*] — Progetto"));
    QCOMPARE(design->Document()->requirements.cutoffHz, 1e4);
    QCOMPARE(design->Design()->network.elements.size(), std::size_t{3});
}

void DesignLaunchTest::fileDroppedOnTheMainWindowOpensProgetto() {
    const QString path = DesignFile(QStringLiteral("trascinato.json"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form_.get(), &drop);
    QTRY_VERIFY(form_->findChild<DesignWindow*>() != nullptr);
    auto* design = form_->findChild<DesignWindow*>();
    QTRY_COMPARE(design->Files()->Path(), path);
    QVERIFY(design->isVisible());
}

void DesignLaunchTest::programStartsWithABadFile() {
    const QString program = qEnvironmentVariable("LC_HIGHPASS");
    QVERIFY2(!program.isEmpty(), "LC_HIGHPASS names the program");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_->filePath("config"));
    process.setProcessEnvironment(environment);
    process.start(program, {DesignFile(QStringLiteral("rotto.json"), "\xff\xfe{")});
    QVERIFY(process.waitForStarted());
    QVERIFY2(!process.waitForFinished(1500), process.readAllStandardError().constData());
    QCOMPARE(process.state(), QProcess::Running);
    process.kill();
    process.waitForFinished();
}

void DesignLaunchTest::closingAsksAboutUnsavedChanges() {
    DesignWindow* design = OpenDesign(form_.get());
    QVERIFY(design != nullptr);
    Type(design, "Cutoff", "2k");
    QVERIFY(design->isWindowModified());
    QString asked;
    const auto answer = [this, &asked](QMessageBox::StandardButton button) {
        QTimer::singleShot(0, this, [&asked, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(button)->click();
            }
        });
    };

    answer(QMessageBox::Cancel);
    QVERIFY(!form_->close());
    QVERIFY2(asked.contains(QStringLiteral("chiudere il programma")), qPrintable(asked));
    QVERIFY(form_->isVisible());
    QVERIFY(design->isVisible());
    QCOMPARE(FindControl<QLineEdit>(design, "Cutoff")->text(), QStringLiteral("2k"));

    asked.clear();
    answer(QMessageBox::Discard);
    QVERIFY(form_->close());
    QVERIFY(!asked.isEmpty());
    QVERIFY(!design->isVisible());
}

QTEST_MAIN(DesignLaunchTest)
#include "design_launch_test.moc"
