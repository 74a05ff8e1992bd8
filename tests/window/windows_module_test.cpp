// The windows module as the program loads it: the module file built with the program gives the
// other windows and their pictures, and a module that is missing or broken leaves the main window
// working and says why when a window cannot open. Links the main window alone, as the program
// does. Runs on the offscreen platform.

#include "analysis/analysis_design.h"
#include "find_control.h"
#include "window/form1.h"
#include "window/windows_module.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <memory>

using namespace lchp;

class WindowsModuleTest : public QObject {
    Q_OBJECT

private slots:
    void theBuiltModuleMakesTheWindowsAndPictures();
    void aMissingOrBrokenModuleIsNamedWithTheReason();
    void withoutTheModuleTheMainWindowWorksAndOpeningSaysWhy();
};

void WindowsModuleTest::theBuiltModuleMakesTheWindowsAndPictures() {
    QString error;
    WindowsModule* windows = LoadWindowsModule({QStringLiteral(LCHP_WINDOWS_MODULE_DIR)}, &error);
    QVERIFY2(windows != nullptr, qPrintable(error));

    QWidget parent;
    AnalysisWindowHandle* analysis = windows->MakeAnalysisWindow(&parent);
    QVERIFY(analysis->Window()->isWindow());
    QCOMPARE(analysis->Window()->parent(), &parent);
    QCOMPARE(analysis->Window()->windowTitle(), QStringLiteral("Analisi"));
    analysis->SetDesign({false, 1, 1000, 8, 1.2738853503184713e-3, 9.952229299363057e-6});

    DesignWindowHandle* design = windows->MakeDesignWindow(&parent, {});
    QCOMPARE(design->Window()->windowTitle().left(8), QStringLiteral("Progetto"));
    QVERIFY(design->MayClose());

    // Sizes and ratios the build draws no picture for are drawn by the module.
    const QImage icon = windows->DrawAppIcon(QStringLiteral(":/app-icon.svg"), 24);
    QCOMPARE(icon.size(), QSize(24, 24));
    QVERIFY2(qAlpha(icon.pixel(12, 12)) > 0, "the picture is drawn");
    const QImage schematic = windows->DrawSchematic(QStringLiteral(":/schematic.svg"), 1.5);
    QCOMPARE(schematic.size(), QSize(743, 347)); // 495 x 231 at 1.5, rounded
}

void WindowsModuleTest::aMissingOrBrokenModuleIsNamedWithTheReason() {
    QTemporaryDir empty;
    QTemporaryDir broken;
    QVERIFY(empty.isValid() && broken.isValid());
    const QString fileName = QStringLiteral(LCHP_WINDOWS_MODULE_FILE);
    QFile notAModule(broken.filePath(fileName));
    QVERIFY(notAModule.open(QIODevice::WriteOnly));
    notAModule.write("not a shared object\n");
    notAModule.close();

    struct Case {
        const char* name;
        QStringList directories;
        QStringList named; // what the message must name
    };
    const Case cases[] = {
        {"missing", {empty.path()}, {fileName, QDir::toNativeSeparators(empty.path())}},
        {"broken", {broken.path()}, {QDir::toNativeSeparators(broken.filePath(fileName))}},
        {"missing, then broken", {empty.path(), broken.path()}, {broken.filePath(fileName)}},
    };
    for (const Case& c : cases) {
        QString error;
        QVERIFY2(LoadWindowsModule(c.directories, &error) == nullptr, c.name);
        QVERIFY2(error.startsWith(QStringLiteral("Il modulo delle finestre ")), qPrintable(error));
        for (const QString& name : c.named) {
            QVERIFY2(error.contains(name), qPrintable(c.name + (": " + error)));
        }
    }
}

void WindowsModuleTest::withoutTheModuleTheMainWindowWorksAndOpeningSaysWhy() {
    // The test program's directory holds no module file: the program's own search finds none.
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    for (const char* action : {"OpenAnalysis", "OpenDesign"}) {
        form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QMessageBox* message = nullptr;
        QTRY_VERIFY((message = form.findChild<QMessageBox*>(QStringLiteral("CannotOpen"))));
        QVERIFY2(message->text().contains(QStringLiteral(LCHP_WINDOWS_MODULE_FILE)),
                 qPrintable(message->text()));
        QVERIFY(message->isVisible());
        message->close();
        QTRY_VERIFY(form.findChild<QMessageBox*>(QStringLiteral("CannotOpen")) == nullptr);
    }

    // The main window still computes.
    FindControl<QLineEdit>(&form, "Text1")->setText(QStringLiteral("1000"));
    FindControl<QLineEdit>(&form, "Text2")->setText(QStringLiteral("8"));
    FindControl<QPushButton>(&form, "Command1")->click();
    QCOMPARE(FindControl<QLabel>(&form, "Label3")->text(), QStringLiteral("0,0012738853503184713"));
}

QTEST_MAIN(WindowsModuleTest)
#include "windows_module_test.moc"
