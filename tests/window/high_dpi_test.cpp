// The window on a screen with a device pixel ratio of 2 (CTest starts it with QT_SCALE_FACTOR=2 on
// the offscreen platform): what it shows is drawn at device resolution, the chart's pixels as
// whole 2 x 2 blocks with no smoothing between them.

#include "window/app_icon.h"
#include "window/client_area.h"
#include "window/form1.h"
#include "window/schematic_picture.h"
#include "window/svg_pictures.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace lchp;

class HighDpiTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void chartPixelsAreWholeBlocks();
    void schematicAtDeviceResolution();
    void iconAtDeviceResolution();

private:
    std::unique_ptr<Form1> form_;
};

void HighDpiTest::initTestCase() {
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    form_ = std::make_unique<Form1>();
    form_->resize(1000, 740);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void HighDpiTest::chartPixelsAreWholeBlocks() {
    const std::pair<const char*, const char*> inputs[] = {
        {"Text1", "1000"}, {"Text2", "8"}, {"Text3", "5000"}, {"Text4", "50"}};
    for (const auto& [box, text] : inputs) {
        QTest::keyClicks(form_->findChild<QLineEdit*>(QLatin1String(box)), QLatin1String(text));
    }
    QTest::mouseClick(form_->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);

    auto* client = form_->findChild<ClientArea*>(QStringLiteral("ClientArea"));
    const QImage chart = client->ChartImage().convertToFormat(QImage::Format_RGB32);
    const QPixmap grab = client->grab(QRect(QPoint(0, 0), chart.size()));
    QCOMPARE(grab.devicePixelRatio(), 2.0);
    const QImage shown = grab.toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), chart.size() * 2);
    // Every device pixel has exactly the colour of the chart pixel it belongs to: a blurred
    // scaling would mix neighbours.
    int bluePoints = 0;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            const QRgb pixel = chart.pixel(x, y);
            bluePoints += pixel == qRgb(0, 0, 255) ? 1 : 0;
            for (const QPoint device : {QPoint(2 * x, 2 * y), QPoint(2 * x + 1, 2 * y),
                                        QPoint(2 * x, 2 * y + 1), QPoint(2 * x + 1, 2 * y + 1)}) {
                if (shown.pixel(device) != pixel) {
                    QFAIL(qPrintable(QStringLiteral("chart pixel (%1, %2) is %3, its device pixel "
                                                    "(%4, %5) %6")
                                         .arg(x)
                                         .arg(y)
                                         .arg(pixel, 0, 16)
                                         .arg(device.x())
                                         .arg(device.y())
                                         .arg(shown.pixel(device), 0, 16)));
                }
            }
        }
    }
    QCOMPARE(bluePoints, 100);
}

void HighDpiTest::schematicAtDeviceResolution() {
    const QPixmap picture = form_->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap();
    QCOMPARE(picture.devicePixelRatio(), 2.0);
    QCOMPARE(picture.size(), QSize(990, 462));
    // The picture drawn when the program was built is the one the vector file draws now.
    QCOMPARE(
        picture.toImage().convertToFormat(QImage::Format_RGB32),
        DrawSchematic(QStringLiteral(":/schematic.svg"), 2).convertToFormat(QImage::Format_RGB32));
    // The top rail, one logical pixel at row 28, is two black device rows with white around.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    for (const int x : {240, 320, 400}) {
        QCOMPARE(image.pixel(x, 55), qRgb(255, 255, 255));
        QCOMPARE(image.pixel(x, 56), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(x, 57), qRgb(0, 0, 0));
        QCOMPARE(image.pixel(x, 58), qRgb(255, 255, 255));
    }
}

void HighDpiTest::iconAtDeviceResolution() {
    // The 16-pixel icon of the title bar comes from the 32-pixel picture, not the small one
    // scaled up.
    QImage shown = form_->windowIcon().pixmap(QSize(16, 16), 2.0).toImage();
    QCOMPARE(shown.size(), QSize(32, 32));
    shown.setDevicePixelRatio(1);
    QCOMPARE(shown, AppIcon().pixmap(QSize(32, 32), 1.0).toImage());
}

QTEST_MAIN(HighDpiTest)
#include "high_dpi_test.moc"
