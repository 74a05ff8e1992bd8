// Takes the screenshots of "Progetto" and of its analysis, with the window manager's frames:
// run under Xvfb and openbox by scripts/screenshots.sh, which names the output folder.
//   progetto_chebyshev_t.png  a 5th-order 0.1 dB Chebyshev in T form at 1 MHz between 50 ohm
//   progetto_even_order.png   a 4th-order one between equal resistances, and what would work
//   progetto_bad_input.png    fields that cannot be read, each with its message
//   analisi_chebyshev_t.png   the first design in the analysis window, with its requirements
//   progetto_resa.png         the same with inductors of Q 150 and a yield run of 2000 trials
//   analisi_inviluppo.png     its analysis with the envelope of the trials as shaded bands
//   rapporto.pdf              its one-page report (the script renders it to rapporto-1.png)
//   progetto_1366x768.png     the window at the size of a small laptop screen

#include "window/analysis_window.h"
#include "window/design_window.h"
#include "window/form1.h"
#include "window/yield_run_panel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cstdio>

namespace {

void Type(QWidget* window, const char* field, const QString& text) {
    auto* edit = window->findChild<QLineEdit*>(QLatin1String(field));
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// The window and its frame from the screen, after the window manager has drawn it.
bool Shoot(QWidget* window, const QDir& folder, const char* name) {
    window->raise();
    window->activateWindow();
    QTest::qWait(700);
    const QRect frame = window->frameGeometry();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        0, frame.x(), frame.y(), frame.width(), frame.height());
    const QString path = folder.filePath(QLatin1String(name));
    if (!shot.save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

void Worked(QWidget* design) {
    design->findChild<QComboBox*>(QStringLiteral("Approximation"))->setCurrentText("Chebyshev");
    Type(design, "Ripple", QStringLiteral("0,1"));
    Type(design, "Cutoff", QStringLiteral("1 MHz"));
    design->findChild<QSpinBox*>(QStringLiteral("Order"))->setValue(5);
    QTest::mouseClick(design->findChild<QRadioButton*>(QStringLiteral("FormTee")), Qt::LeftButton);
    Type(design, "StopEdge", QStringLiteral("500k"));
    Type(design, "StopAttenuation", QStringLiteral("30"));
    Type(design, "SourceR", QStringLiteral("50"));
    Type(design, "LoadR", QStringLiteral("50"));
}

// Inductors of Q 150, a yield run, its envelope in the analysis and the report.
bool RealParts(lchp::DesignWindow* design, lchp::AnalysisWindow* analysis, const QDir& folder) {
    Type(design, "InductorQ", QStringLiteral("150"));
    Type(design, "Trials", QStringLiteral("2000"));
    QSignalSpy finished(design->YieldRun(), &lchp::YieldRunPanel::Finished);
    QTest::mouseClick(design->findChild<QPushButton*>(QStringLiteral("StartYield")),
                      Qt::LeftButton);
    bool ok = finished.wait(60000) && design->YieldRun()->Outcome().has_value();
    ok = Shoot(design, folder, "progetto_resa.png") && ok;
    QTest::mouseClick(design->findChild<QPushButton*>(QStringLiteral("Analyze")), Qt::LeftButton);
    analysis->show();
    ok = QTest::qWaitForWindowExposed(analysis) && ok;
    ok = Shoot(analysis, folder, "analisi_inviluppo.png") && ok;
    analysis->hide();
    const QString failure = design->ExportReport(folder.filePath(QStringLiteral("rapporto.pdf")));
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failure));
        ok = false;
    }
    design->resize(1366, 740);
    ok = Shoot(design, folder, "progetto_1366x768.png") && ok;
    design->resize(1400, 860);
    return ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: progetto_screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    lchp::Form1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    form.findChild<QAction*>(QStringLiteral("OpenDesign"))->trigger();
    auto* design = form.findChild<lchp::DesignWindow*>();
    design->resize(1400, 860);
    design->move(20, 20);
    if (!QTest::qWaitForWindowExposed(design)) {
        return 1;
    }
    Worked(design);
    bool ok = Shoot(design, folder, "progetto_chebyshev_t.png");

    QTest::mouseClick(design->findChild<QPushButton*>(QStringLiteral("Analyze")), Qt::LeftButton);
    auto* analysis = form.findChild<lchp::AnalysisWindow*>();
    analysis->resize(1400, 860);
    analysis->move(20, 20);
    ok = QTest::qWaitForWindowExposed(analysis) && ok;
    ok = Shoot(analysis, folder, "analisi_chebyshev_t.png") && ok;
    analysis->hide();
    ok = RealParts(design, analysis, folder) && ok;

    design->findChild<QSpinBox*>(QStringLiteral("Order"))->setValue(4);
    Type(design, "Ripple", QStringLiteral("0,5"));
    QTest::mouseClick(design->findChild<QRadioButton*>(QStringLiteral("FormPi")), Qt::LeftButton);
    ok = Shoot(design, folder, "progetto_even_order.png") && ok;

    Type(design, "Cutoff", QStringLiteral("1.5 GHZ"));
    Type(design, "SourceR", QStringLiteral("-50"));
    Type(design, "StopEdge", QStringLiteral("2M"));
    ok = Shoot(design, folder, "progetto_bad_input.png") && ok;
    return ok ? 0 : 1;
}
