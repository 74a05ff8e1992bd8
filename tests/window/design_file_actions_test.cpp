// Design files from the window "Progetto": saving, opening, the question about unsaved changes,
// recent files and dropped files. Runs on the offscreen platform, with its settings in a
// temporary folder.

#include "design_file/design_file.h"
#include "find_control.h"
#include "window/design_file_actions.h"
#include "window/design_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <memory>

using namespace lchp;

Q_DECLARE_METATYPE(lchp::DesignDocument)

namespace {

// A design unlike the window's first one in every field a file keeps.
DesignDocument Unusual() {
    DesignDocument document;
    document.requirements.approximation = Approximation::Chebyshev;
    document.requirements.rippleDb = 0.0137;
    document.requirements.cutoffMeaning = CutoffMeaning::Minus3dB;
    document.requirements.cutoffHz = 1234567.891;
    document.requirements.order.reset();
    document.requirements.stopBand = StopBandRequirement{345678.9, 43.21};
    document.requirements.sourceR = 50;
    document.requirements.loadR = 75.3;
    document.requirements.form = LadderForm::Tee;
    document.series = {ESeries::E6, ESeries::E96};
    document.losses.inductors = {81.5, QLaw::ResistanceAtQFrequency, 2.5e6, 0.047};
    document.losses.capacitors.seriesR = 0.0123;
    document.yield.tolerances = {7.5, 0.3, Distribution::Normal};
    document.yield.trials = 4321;
    document.yield.seed = 18446744073709551557ULL;
    return document;
}

DesignDocument Butterworth3() {
    DesignDocument document;
    document.requirements.approximation = Approximation::Butterworth;
    document.requirements.cutoffHz = 0.1;
    document.requirements.order = 3;
    document.requirements.sourceR = 600;
    document.requirements.loadR = 600;
    return document;
}

// Each double by its bits, each choice by its value: equal only if nothing moved by one bit.
QString Bits(const DesignDocument& document) {
    const auto bits = [](double value) {
        return QString::number(std::bit_cast<std::uint64_t>(value), 16);
    };
    const DesignRequirements& r = document.requirements;
    QStringList parts{QString::number(static_cast<int>(r.approximation)),
                      bits(r.rippleDb),
                      QString::number(static_cast<int>(r.cutoffMeaning)),
                      bits(r.cutoffHz),
                      QString::number(r.order.value_or(-1)),
                      r.stopBand ? bits(r.stopBand->stopEdgeHz) + bits(r.stopBand->attenuationDb)
                                 : QStringLiteral("none"),
                      bits(r.sourceR),
                      bits(r.loadR),
                      QString::number(static_cast<int>(r.form)),
                      QString::number(static_cast<int>(document.series.inductors)),
                      QString::number(static_cast<int>(document.series.capacitors))};
    for (const PartLoss& loss : {document.losses.inductors, document.losses.capacitors}) {
        parts << bits(loss.q) << QString::number(static_cast<int>(loss.qLaw))
              << bits(loss.qFrequencyHz) << bits(loss.seriesR);
    }
    parts << bits(document.yield.tolerances.inductorPercent)
          << bits(document.yield.tolerances.capacitorPercent)
          << QString::number(static_cast<int>(document.yield.tolerances.distribution))
          << QString::number(document.yield.trials) << QString::number(document.yield.seed);
    return parts.join(QLatin1Char(' '));
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class DesignFileActionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void saveThenOpenGivesTheSameDesignBitForBit_data();
    void saveThenOpenGivesTheSameDesignBitForBit();
    void titleNamesTheFileAndMarksChanges();
    void badFileLeavesTheWindowAsItWas_data();
    void badFileLeavesTheWindowAsItWas();
    void failedSaveLeavesTheOldFileWhole();
    void nothingToSaveWithoutADesign();
    void unsavedChangesAskBeforeOpening_data();
    void unsavedChangesAskBeforeOpening();
    void recentFilesKeepTheLastEightAndDropMissingOnes();
    void droppedFileOpens();

private:
    QString PathOf(const QString& name) const { return dir_->filePath(name); }
    // A design file at name with document's design, written by a window of its own.
    QString SavedFile(const QString& name, const DesignDocument& document);
    void Type(const char* field, const QString& text);
    QString Message() const;
    // The window's design as a file keeps it; empty while a field has a message.
    QString Shown() const;
    // Clicks button in the question about unsaved changes, if one comes up before the next
    // events are handled, and notes that it came.
    void Answer(QMessageBox::StandardButton button);

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<DesignWindow> window_;
    bool asked_ = false;
};

void DesignFileActionsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_->filePath("settings"));
    window_ = std::make_unique<DesignWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    asked_ = false;
}

void DesignFileActionsTest::cleanup() {
    window_.reset();
    dir_.reset();
}

QString DesignFileActionsTest::SavedFile(const QString& name, const DesignDocument& document) {
    DesignWindow writer;
    writer.Load(document);
    const QString path = PathOf(name);
    if (!writer.Files()->SaveTo(path)) {
        qWarning("%s", qPrintable(writer.Files()->MessageLine()->text()));
    }
    return path;
}

void DesignFileActionsTest::Type(const char* field, const QString& text) {
    auto* edit = FindControl<QLineEdit>(window_.get(), field);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

QString DesignFileActionsTest::Message() const {
    return FindControl<QLabel>(window_.get(), "FileMessage")->text();
}

QString DesignFileActionsTest::Shown() const {
    const auto document = window_->Document();
    if (!document) {
        return {};
    }
    const ExportText text = DesignFileText(*document);
    return text.content ? QString::fromStdString(*text.content) : QString();
}

void DesignFileActionsTest::Answer(QMessageBox::StandardButton button) {
    QTimer::singleShot(0, this, [this, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->objectName() == QStringLiteral("UnsavedChanges")) {
            asked_ = true;
            box->button(button)->click();
        }
    });
}

void DesignFileActionsTest::saveThenOpenGivesTheSameDesignBitForBit_data() {
    QTest::addColumn<DesignDocument>("document");
    QTest::newRow("chebyshev by its stop band, tee, lossy parts") << Unusual();
    QTest::newRow("butterworth of order 3, ideal parts") << Butterworth3();
}

void DesignFileActionsTest::saveThenOpenGivesTheSameDesignBitForBit() {
    QFETCH(DesignDocument, document);
    const QString path = SavedFile(QStringLiteral("a.json"), document);

    QVERIFY2(window_->Files()->Open(path), qPrintable(Message()));
    const auto opened = window_->Document();
    QVERIFY(opened.has_value());
    QCOMPARE(Bits(*opened), Bits(document));
    QVERIFY(window_->Design().has_value());

    // Saved again, the same bytes: the reference figures come out the same too.
    QVERIFY(window_->Files()->SaveTo(PathOf(QStringLiteral("b.json"))));
    QCOMPARE(FileBytes(PathOf(QStringLiteral("b.json"))), FileBytes(path));
}

void DesignFileActionsTest::titleNamesTheFileAndMarksChanges() {
    QVERIFY(!window_->isWindowModified());
    const QString path = SavedFile(QStringLiteral("filtro 1.json"), Butterworth3());
    QVERIFY(window_->Files()->Open(path));
    QCOMPARE(window_->windowTitle(), QStringLiteral("filtro 1.json[*] — Progetto"));
    QVERIFY(!window_->isWindowModified());

    Type("Cutoff", QStringLiteral("2k"));
    QVERIFY(window_->isWindowModified());
    Type("Cutoff", QStringLiteral("0,1"));
    QVERIFY2(!window_->isWindowModified(), "typing the saved value back is no change");
    Type("Cutoff", QStringLiteral("2k"));
    Type("LoadR", QStringLiteral("abc"));
    QVERIFY2(window_->isWindowModified(), "a field with a message is a change");
    Type("LoadR", QStringLiteral("600"));

    // Ctrl+S writes the file it came from, without a dialog.
    QTest::keyClick(window_.get(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!window_->isWindowModified());
    const DesignFileReading reading = ReadDesignFile(FileBytes(path).toStdString());
    QVERIFY(reading.document.has_value());
    QCOMPARE(reading.document->requirements.cutoffHz, 2000.0);
    QVERIFY(reading.document->computed.has_value());
    QCOMPARE(reading.document->computed->order, 3);
}

void DesignFileActionsTest::badFileLeavesTheWindowAsItWas_data() {
    QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
    QTest::addColumn<QString>("said");

    const ExportText good = DesignFileText(Unusual());
    QVERIFY(good.content.has_value());
    const QByteArray text = QByteArray::fromStdString(*good.content);
    QTest::newRow("too big") << QByteArray(static_cast<qsizetype>(kMaxDesignFileBytes) + 1, ' ')
                             << QStringLiteral("troppo grande");
    QTest::newRow("not JSON") << QByteArray("{\"version\": 1,") << QStringLiteral("interrotto");
    QTest::newRow("not UTF-8") << QByteArray(text).replace("\"tee\"", "\"\xff\"")
                               << QStringLiteral("leggibile");
    QTest::newRow("newer version") << QByteArray(text).replace("\"version\": 1", "\"version\": 2")
                                   << QStringLiteral("più recente");
    QTest::newRow("missing field") << QByteArray(text).replace("\"cutoffHz\": 1234567.891,", "")
                                   << QStringLiteral("requirements.cutoffHz");
    QTest::newRow("extra field") << QByteArray(text).replace("\"sourceOhm\"",
                                                             "\"colour\": 1, \"sourceOhm\"")
                                 << QStringLiteral("requirements.colour");
    QTest::newRow("wrong type") << QByteArray(text).replace("\"loadOhm\": 75.3",
                                                            "\"loadOhm\": \"75\"")
                                << QStringLiteral("requirements.loadOhm");
    QTest::newRow("no such file") << QByteArray() << QStringLiteral("non esiste");
}

void DesignFileActionsTest::badFileLeavesTheWindowAsItWas() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    const QString kept = SavedFile(QStringLiteral("kept.json"), Butterworth3());
    QVERIFY(window_->Files()->Open(kept));
    Type("Cutoff", QStringLiteral("3k")); // an unsaved change, which must survive too
    const QString before = Shown();
    QVERIFY(!before.isEmpty());

    const QString path = PathOf(QStringLiteral("bad.json"));
    if (!bytes.isEmpty()) {
        WriteBytes(path, bytes);
    }
    Answer(QMessageBox::Cancel);
    QVERIFY(!window_->Files()->Open(path));
    QVERIFY2(Message().contains(said), qPrintable(Message()));
    QVERIFY2(Message().contains(QStringLiteral("«bad.json»")), qPrintable(Message()));
    QVERIFY2(!asked_, "nothing to replace, nothing to ask");
    QCOMPARE(Shown(), before);
    QCOMPARE(window_->Files()->Path(), kept);
    QVERIFY(window_->isWindowModified());
    QVERIFY(window_->windowTitle().startsWith(QStringLiteral("kept.json")));
}

void DesignFileActionsTest::failedSaveLeavesTheOldFileWhole() {
    const QString path = PathOf(QStringLiteral("old.json"));
    WriteBytes(path, "the file that was there\n");
    // A disk that fills after 100 bytes.
    std::size_t written = 0;
    const WriteCall full = [&written](int fd, const char* data, std::size_t size) -> long {
        if (written >= 100) {
            errno = ENOSPC;
            return -1;
        }
        const std::size_t now = std::min<std::size_t>(size, 100 - written);
        written += now;
        return SystemWrite()(fd, data, now);
    };
    QVERIFY(!window_->Files()->SaveTo(path, full));
    QVERIFY2(Message().contains(QStringLiteral("disco è pieno")), qPrintable(Message()));
    QCOMPARE(FileBytes(path), QByteArray("the file that was there\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList{"old.json"});
    QVERIFY(window_->Files()->Path().isEmpty());
    QVERIFY(DesignFileActions::RecentFiles().isEmpty());

    QVERIFY(window_->Files()->SaveTo(path));
    QVERIFY(ReadDesignFile(FileBytes(path).toStdString()).document.has_value());
    QCOMPARE(window_->Files()->Path(), path);
}

void DesignFileActionsTest::nothingToSaveWithoutADesign() {
    const QString path = PathOf(QStringLiteral("never.json"));
    Type("Cutoff", QStringLiteral("uno"));
    QVERIFY(!window_->Files()->SaveTo(path));
    QVERIFY2(Message().contains(QStringLiteral("correggere i campi")), qPrintable(Message()));
    QVERIFY(!QFile::exists(path));

    // Sound fields that no ladder realises: an even-order Chebyshev between equal resistances.
    Type("Cutoff", QStringLiteral("1M"));
    FindControl<QSpinBox>(window_.get(), "Order")->setValue(4);
    QVERIFY(!window_->Design().has_value());
    QVERIFY(!window_->Files()->SaveTo(path));
    QVERIFY2(Message().contains(QStringLiteral("circuito realizzabile")), qPrintable(Message()));
    QVERIFY(!QFile::exists(path));
}

void DesignFileActionsTest::unsavedChangesAskBeforeOpening_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("changeSaved");
    QTest::newRow("cancel keeps the changes") << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("don't save drops them") << int(QMessageBox::Discard) << true << false;
    QTest::newRow("save writes them first") << int(QMessageBox::Save) << true << true;
}

void DesignFileActionsTest::unsavedChangesAskBeforeOpening() {
    QFETCH(int, answer);
    QFETCH(bool, opened);
    QFETCH(bool, changeSaved);
    const QString first = SavedFile(QStringLiteral("first.json"), Butterworth3());
    const QString second = SavedFile(QStringLiteral("second.json"), Unusual());
    QVERIFY(window_->Files()->Open(first));
    Type("Cutoff", QStringLiteral("5k"));
    const QString edited = Shown();

    Answer(static_cast<QMessageBox::StandardButton>(answer));
    QCOMPARE(window_->Files()->Open(second), opened);
    QVERIFY(asked_);
    if (opened) {
        QCOMPARE(Bits(*window_->Document()), Bits(Unusual()));
        QCOMPARE(window_->Files()->Path(), second);
    } else {
        QCOMPARE(Shown(), edited);
        QCOMPARE(window_->Files()->Path(), first);
    }
    const DesignFileReading reading = ReadDesignFile(FileBytes(first).toStdString());
    QVERIFY(reading.document.has_value());
    QCOMPARE(reading.document->requirements.cutoffHz, changeSaved ? 5000.0 : 0.1);
}

void DesignFileActionsTest::recentFilesKeepTheLastEightAndDropMissingOnes() {
    QStringList saved;
    for (int i = 0; i < 9; ++i) {
        saved.prepend(PathOf(QStringLiteral("p%1.json").arg(i)));
        QVERIFY(window_->Files()->SaveTo(saved.constFirst()));
    }
    QVERIFY(window_->Files()->SaveTo(saved.at(3))); // again: to the top, not twice
    saved.move(3, 0);
    saved.removeLast();
    QCOMPARE(DesignFileActions::RecentFiles(), saved);
    auto* menu = FindControl<QMenu>(window_.get(), "RecentFiles");
    QCOMPARE(menu->actions().size(), 8);

    // A window opened later finds the same list.
    DesignWindow other;
    QCOMPARE(FindControl<QMenu>(&other, "RecentFiles")->actions().size(), 8);

    window_->Load(Butterworth3());
    QVERIFY(window_->Files()->SaveTo(saved.constFirst())); // nothing unsaved to ask about
    QVERIFY(QFile::remove(saved.at(2)));
    const QString before = Shown();
    menu->actions().at(2)->trigger();
    QVERIFY2(Message().contains(saved.at(2)), qPrintable(Message()));
    QVERIFY(!DesignFileActions::RecentFiles().contains(saved.at(2)));
    QCOMPARE(DesignFileActions::RecentFiles().size(), 7);
    QCOMPARE(menu->actions().size(), 7);
    QCOMPARE(Shown(), before);

    menu->actions().at(3)->trigger();
    QCOMPARE(window_->Files()->Path(), saved.at(4));
    QCOMPARE(DesignFileActions::RecentFiles().constFirst(), saved.at(4));
}

void DesignFileActionsTest::droppedFileOpens() {
    const QString path = SavedFile(QStringLiteral("dropped.json"), Unusual());
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPointF at(10, 10);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    QVERIFY(drop.isAccepted());
    QTRY_COMPARE(window_->Files()->Path(), path);
    QCOMPARE(Bits(*window_->Document()), Bits(Unusual()));

    // On a text box it opens too, and the box does not take the file's name as text.
    const QString other = SavedFile(QStringLiteral("su un campo.json"), Butterworth3());
    QMimeData onBox;
    onBox.setUrls({QUrl::fromLocalFile(other)});
    onBox.setText(QUrl::fromLocalFile(other).toString());
    auto* cutoff = FindControl<QLineEdit>(window_.get(), "Cutoff");
    QDragEnterEvent enterBox(at.toPoint(), Qt::CopyAction, &onBox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cutoff, &enterBox);
    QVERIFY(enterBox.isAccepted());
    QDropEvent dropBox(at, Qt::CopyAction, &onBox, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cutoff, &dropBox);
    QTRY_COMPARE(window_->Files()->Path(), other);
    QCOMPARE(Bits(*window_->Document()), Bits(Butterworth3()));
    QVERIFY(!cutoff->text().contains(QStringLiteral("file:")));

    // Two files at once, or anything that is not a local file, is not taken.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    refused.ignore();
    QApplication::sendEvent(window_.get(), &refused);
    QVERIFY(!refused.isAccepted());
}

QTEST_MAIN(DesignFileActionsTest)
#include "design_file_actions_test.moc"
