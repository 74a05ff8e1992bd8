// The one-page report drawn to PDF: one A4 page whatever the design, with the page's parts where
// the layout puts them. Runs on the offscreen platform. With LCHP_REPORT_PDF set, the report of
// the design with a yield run is also written there, for looking at.

#include "report/report_content.h"
#include "window/report_page.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QtTest>

using namespace lchp;

namespace {

ReportInput Input(int order, bool withYield) {
    ReportInput input;
    input.document.requirements.order = order;
    input.document.requirements.stopBand = StopBandRequirement{4e5, 30};
    input.document.series = {ESeries::E12, ESeries::E24};
    input.document.losses.inductors = {80, QLaw::ConstantQ, 0, 0.05};
    input.document.yield = {{5, 2, Distribution::Uniform}, 500, 21};
    input.date = "12/12/2026";
    input.programVersion = "1.0.0";
    if (withYield) {
        const DesignOutcome outcome = DesignHighPass(RequestOf(input.document.requirements));
        YieldRequest run;
        run.nominal = WithLosses(outcome.design->network, input.document.losses);
        run.tolerances = input.document.yield.tolerances;
        run.mask = MaskFor(RequestOf(input.document.requirements), *outcome.design,
                           input.document.requirements.stopBand);
        run.mask.limits[0].levelDb -= 0.6; // Q 80 inductors lose about 0.4 dB
        run.frequencies = MaskFrequencies(run.mask, 300);
        run.seed = input.document.yield.seed;
        run.trials = input.document.yield.trials;
        input.yield = RunYield(run);
        input.yieldFrequencies = run.frequencies;
    }
    return input;
}

int Count(const QByteArray& bytes, const QByteArray& what) {
    int count = 0;
    for (qsizetype at = bytes.indexOf(what); at >= 0; at = bytes.indexOf(what, at + 1)) {
        ++count;
    }
    return count;
}

} // namespace

class ReportPageTest : public QObject {
    Q_OBJECT

private slots:
    void OneA4PageForAnyOrder_data() {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("withYield");
        QTest::newRow("N = 3 without a run") << 3 << false;
        QTest::newRow("N = 5 with a run") << 5 << true;
        QTest::newRow("N = 15 with a run, the longest ladder drawn") << 15 << true;
    }

    void OneA4PageForAnyOrder() {
        QFETCH(int, order);
        QFETCH(bool, withYield);
        const auto report = BuildReport(Input(order, withYield));
        QVERIFY(report);
        const QByteArray pdf = ReportPdf(*report, QStringLiteral("Progetto"));
        QVERIFY(pdf.startsWith("%PDF-"));
        QCOMPARE(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page\r") +
                     Count(pdf, "/Type /Page/") + Count(pdf, "/Type /Page "),
                 1);
        QVERIFY(pdf.contains("/MediaBox [0 0 595"));
        if (withYield && order == 5 && qEnvironmentVariableIsSet("LCHP_REPORT_PDF")) {
            QFile file(qEnvironmentVariable("LCHP_REPORT_PDF"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(pdf), pdf.size());
        }
    }

    // Drawn into an image of the page's shape: the plot's band holds the curves' colours and the
    // bottom of the page the footer, so nothing overflowed the page or was left out.
    void PartsLandOnThePage() {
        const auto report = BuildReport(Input(5, true));
        QVERIFY(report);
        QImage page(1240, 1754, QImage::Format_RGB32); // A4 at 150 dpi
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            PaintReport(painter, QRectF(0, 0, page.width(), page.height()), *report);
        }
        int blue = 0;
        int red = 0;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                blue += c.blue() > 150 && c.red() < 80 ? 1 : 0;
                red += c.red() > c.green() + 25 ? 1 : 0; // the mask's shading and lines
            }
        }
        QVERIFY2(blue > 1000, "the S21 curve");
        QVERIFY2(red > 10000, "the mask's forbidden regions");
        bool footer = false;
        for (int y = page.height() - 40; y < page.height() && !footer; ++y) {
            for (int x = 0; x < 400 && !footer; ++x) {
                footer = page.pixelColor(x, y).value() < 160;
            }
        }
        QVERIFY2(footer, "the footer at the bottom of the page");
    }
};

QTEST_MAIN(ReportPageTest)
#include "report_page_test.moc"
