// Takes the screenshots of "Confronta con misura…", with the window manager's frames: run under
// Xvfb and openbox by scripts/screenshots.sh, which names the output folder.
//   misura_sovrapposta.png   a 5th-order 0.1 dB Chebyshev (pi, 1 MHz, 50 ohm) built with C2 12 %
//                            low and coils of Q 60, measured with 0.05 dB / 0.5° of noise, over
//                            the design in the analysis window, the tracer near the cut-off
//   misura_marcatori.png     the same with M1 below the cut-off and M2 in the pass band, each
//                            read on the design and on the measurement
//   diagnosi_misura.png      the diagnosis of that measurement
// The measured file is written beside them: misura_c2_12_basso.s2p.

#include "touchstone/touchstone_writer.h"
#include "window/analysis_window.h"
#include "window/design_window.h"
#include "window/diagnosis_view.h"
#include "window/form1.h"
#include "window/ladder_analysis_view.h"
#include "window/measurement_comparison.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <qcustomplot.h>
#include <random>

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

// The design as built (C2 12 % low, coils of Q 60 at the cut-off) measured from 100 kHz to
// 10 MHz at 401 frequencies, each parameter with a seeded error of 0.05 dB and 0.5 degree.
QString WriteMeasurement(const lchp::LadderNetwork& design, const QDir& folder) {
    using namespace lchp;
    LadderNetwork built = design;
    built.elements[1].value *= 0.88;
    for (LadderElement& element : built.elements) {
        if (element.kind == ElementKind::Inductor) {
            element.loss = {60, QLaw::ResistanceAtQFrequency, 1e6, 0};
        }
    }
    std::mt19937 random(22);
    std::normal_distribution<double> normal(0, 1);
    const auto noisy = [&](std::complex<double> s) {
        const double gain = std::pow(10.0, 0.05 * normal(random) / 20);
        return s * std::polar(gain, 0.5 * normal(random) * std::numbers::pi / 180);
    };
    TwoPortData data{built.sourceR, built.loadR, {}};
    for (int i = 0; i <= 400; ++i) {
        const double f = 1e5 * std::pow(100.0, i / 400.0);
        const Scattering s = ScatteringAt(built, f);
        data.points.push_back({f, {noisy(s.s11), noisy(s.s21), noisy(s.s12), noisy(s.s22)}});
    }
    const ExportText text =
        TouchstoneText(data, TouchstoneFormat::DecibelAngle, "Filtro montato, banco 1");
    const QString path = folder.filePath(QStringLiteral("misura_c2_12_basso.s2p"));
    QFile file(path);
    if (!text.content || !file.open(QIODevice::WriteOnly) ||
        file.write(text.content->data(), static_cast<qint64>(text.content->size())) !=
            static_cast<qint64>(text.content->size())) {
        return {};
    }
    return path;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: diagnosis_screenshots FOLDER\n");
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
    if (!QTest::qWaitForWindowExposed(design)) {
        return 1;
    }
    design->findChild<QComboBox*>(QStringLiteral("Approximation"))->setCurrentText("Chebyshev");
    Type(design, "Ripple", QStringLiteral("0,1"));
    Type(design, "Cutoff", QStringLiteral("1 MHz"));
    design->findChild<QSpinBox*>(QStringLiteral("Order"))->setValue(5);
    QTest::mouseClick(design->findChild<QRadioButton*>(QStringLiteral("FormPi")), Qt::LeftButton);
    Type(design, "SourceR", QStringLiteral("50"));
    Type(design, "LoadR", QStringLiteral("50"));
    QTest::mouseClick(design->findChild<QPushButton*>(QStringLiteral("Analyze")), Qt::LeftButton);
    design->hide();

    auto* analysis = form.findChild<lchp::AnalysisWindow*>();
    analysis->resize(1400, 860);
    analysis->move(20, 20);
    if (!QTest::qWaitForWindowExposed(analysis)) {
        return 1;
    }
    auto* view = analysis->findChild<lchp::LadderAnalysisView*>(QStringLiteral("LadderAnalysis"));
    if (view == nullptr || !view->Design()) {
        std::fprintf(stderr, "no designed ladder on the analysis page\n");
        return 1;
    }
    const QString path = WriteMeasurement(view->Design()->network, folder);
    if (path.isEmpty()) {
        std::fprintf(stderr, "could not write the measured file\n");
        return 1;
    }
    const QString problem = view->Comparison()->OpenFile(path);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    lchp::DiagnosisView* diagnosis = view->Comparison()->View();
    diagnosis->hide();
    auto* plot = view->findChild<QCustomPlot*>(QStringLiteral("LadderPlot"));
    QTest::mouseMove(plot, QPoint(static_cast<int>(plot->xAxis->coordToPixel(0.93e6)),
                                  static_cast<int>(plot->yAxis->coordToPixel(-20))));
    bool ok = Shoot(analysis, folder, "misura_sovrapposta.png");
    const auto pixel = [plot](double f) {
        return QPoint(static_cast<int>(plot->xAxis->coordToPixel(f)),
                      static_cast<int>(plot->yAxis->coordToPixel(-20)));
    };
    QTest::mouseClick(plot, Qt::LeftButton, {}, pixel(0.8e6));
    QTest::mouseClick(plot, Qt::RightButton, {}, pixel(2e6));
    ok = Shoot(analysis, folder, "misura_marcatori.png") && ok;
    diagnosis->move(60, 120);
    diagnosis->show();
    ok = QTest::qWaitForWindowExposed(diagnosis) && ok;
    ok = Shoot(diagnosis, folder, "diagnosi_misura.png") && ok;
    return ok ? 0 : 1;
}
