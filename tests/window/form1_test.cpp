// The window driven as a person would: typing into its boxes, clicking its buttons, looking at the
// chart's pixels. Runs on the offscreen platform.

#include "chart/grid.h"
#include "chart/raster_surface.h"
#include "chart/sweeps.h"
#include "filter/design.h"
#include "find_control.h"
#include "recording_surface.h"
#include "window/app_icon.h"
#include "window/form1.h"
#include "window/italian_translations.h"
#include "window/schematic_picture.h"
#include "window/svg_pictures.h"
#include "worked_design.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace lchp;

namespace {

// Amplitude points are looked for in pure blue and phase points in pure red; PixelsOf matches
// these exact values, so a blended or anti-aliased shade of either colour would not count as a
// point.
constexpr QRgb kBluePixel = qRgb(0, 0, 255);
constexpr QRgb kRedPixel = qRgb(255, 0, 0);
// The chart rectangle (0, 0) to (9200, 6400) twips, in pixels.
const QRect kChartPixels(0, 0, 614, 427);

using PixelSet = QSet<QPair<int, int>>;

// Where the core puts the points of a sweep, as pixels.
PixelSet ExpectedPixels(FilterState state, bool phase, const std::string& cells = "") {
    // The sweep runs into a surface that records points instead of drawing them, so the expected
    // set comes from the core's own sweep functions and not from a second copy of their formulas.
    RecordingSurface recorder;
    if (phase) {
        PhaseSweep(state, recorder);
    } else {
        // The cells text picks the cell count for the amplitude sweep; callers with no cells text
        // pass the empty default.
        AmplitudeSweep(state, recorder, cells);
    }
    PixelSet pixels;
    for (const auto& point : recorder.Points()) {
        // Each point's (x1, y1) in twips is divided by kTwipsPerPixel and floored, so a point
        // lands in the pixel whose area contains it; two points in one pixel collapse into one set
        // entry, which is why callers compare sets and counts of distinct pixels.
        const double px = std::floor(point.x1 / kTwipsPerPixel);
        const double py = std::floor(point.y1 / kTwipsPerPixel);
        // Points outside the 614 × 427 chart are dropped, because the grab in Chart() never sees
        // them.
        if (px >= 0 && px < kChartPixels.width() && py >= 0 && py < kChartPixels.height()) {
            pixels.insert({static_cast<int>(px), static_cast<int>(py)});
        }
    }
    return pixels;
}

PixelSet GridPixels() {
    // The grid is drawn alone on a white raster the size of the chart; afterwards every pixel that
    // is not white is a grid pixel, whatever colour the grid uses.
    RasterSurface grid(kChartPixels.width(), kChartPixels.height(), 0xFFFFFF);
    DrawGrid(grid);
    PixelSet pixels;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (grid.PixelAt(x, y) != 0xFFFFFF) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

// Microseconds from the steady clock, which never goes back, so a difference between readings
// taken on two threads is a valid elapsed time.
std::int64_t SteadyNowUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// Each test slot gets a fresh window from init() and loses it in cleanup(), so no curve, typed
// text or stored design carries from one test to the next; the private helpers act only through
// the window's controls, found by object name.
class Form1Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controlsStandWhereTheyShould_data();
    void controlsStandWhereTheyShould();
    void labelColoursAndFonts();
    void startsEmptyWithFocusInFo();
    void tabVisitsTheControlsInOrder();

    void amplitudeClick_data();
    void amplitudeClick();
    void twoCurvesStayUntilReset();
    void selectorsKeepWhatWasTyped_data();
    void selectorsKeepWhatWasTyped();
    void selectorsStillPickFromTheirLists();
    void phaseUsesTheStoredDesign();
    void phaseAfterAStopOnFoUsesTheNewResistance();
    void phaseAfterPassoZeroPlotsNothing();
    void longCaptionsWidenTheLabel();
    void longSweepCancelsAndLeavesTheWindowUsable();

    void smallWindowScrollsAndKeepsTheCurves();
    void hostileInputLeavesTheWindowUsable_data();
    void hostileInputLeavesTheWindowUsable();

    void enterInATextBoxPlots();
    void readoutOnTheChart();
    void componentValuesInEngineeringNotation();
    void textBoxTooltipSaysWhatIsRead_data();
    void textBoxTooltipSaysWhatIsRead();
    void copiesReachTheClipboard();
    void chartMenuOffersTheCopies();
    void copyKeepsItsMeaningInATextBoxWithASelection();

    void schematicIsCrispWithTheCircuitsApart();
    void iconIsTheVectorPictureAtEverySize_data();
    void iconIsTheVectorPictureAtEverySize();
    void qtTextsAreItalian();
    void label7LetsClicksThroughToText2();
    void everyInputIsNamedForScreenReaders();

private:
    // Looks a child of the window up by object name with FindControl, typed as T.
    template <typename T> T* Control(const char* name) { return FindControl<T>(form_.get(), name); }
    void Type(const char* box, const QString& text);
    void TypeSelector(const char* combo, const QString& text);
    // As a person does it: the window active, a click into the selector's text field, the old
    // text selected and typed over.
    void ClickAndTypeSelector(const char* combo, const QString& text);
    // The worked design (1000 Hz, 8 ohm, up to 5000 Hz in steps of 50) was plotted with this
    // type-adjusted resistance and cells text.
    void ExpectWorkedDesign(double Rt, const QString& cellsText);
    void Click(const char* button);
    QImage Chart();
    PixelSet PixelsOf(QRgb colour);
    void Design(const QString& Fo, const QString& R, const QString& Fmax, const QString& Passo);
    // Clicks a button and presses Esc on the progress dialog as soon as it shows; returns the
    // milliseconds from the key press to the end of the click, or a negative number when no
    // dialog showed.
    double ClickAndCancel(const char* button);

    // The window under test, created in init() and destroyed in cleanup().
    std::unique_ptr<Form1> form_;
};

void Form1Test::initTestCase() {
    // The Italian Qt translations must load once for the whole run; qtTextsAreItalian checks Qt's
    // own menu entries and key names against them.
    QVERIFY2(InstallItalianTranslations(*qApp), "Qt's Italian translations are not installed");
}

void Form1Test::init() {
    // A fixed size of 1000 × 740, then a wait until the window is exposed, since grabbing pixels
    // or clicking in a window that is not yet on screen gives nothing to compare.
    form_ = std::make_unique<Form1>();
    form_->resize(1000, 740);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
}

void Form1Test::cleanup() {
    // Destroys the window so the next test's init() builds a new one.
    form_.reset();
}

void Form1Test::Type(const char* box, const QString& text) {
    // Ctrl+A selects the old text and Delete removes it before typing, so the box ends holding
    // exactly the given text; an empty text leaves the box empty.
    auto* edit = Control<QLineEdit>(box);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void Form1Test::TypeSelector(const char* combo, const QString& text) {
    // The same keys as Type, sent to the selector's own line edit with no click first, so the
    // selector need not hold focus.
    QLineEdit* edit = Control<QComboBox>(combo)->lineEdit();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

void Form1Test::ClickAndTypeSelector(const char* combo, const QString& text) {
    QLineEdit* edit = Control<QComboBox>(combo)->lineEdit();
    // The click is what moves focus into the line edit; QTRY_VERIFY waits for it because focus can
    // arrive after the click's events are processed.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_VERIFY(edit->hasFocus());
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Label3 shows L = Rt / (6.28 Fo), which tells the resistance used; the blue pixels tell the
// cell count.
void Form1Test::ExpectWorkedDesign(double Rt, const QString& cellsText) {
    // Only two captions are known here: Rt 8 gives 8 / (6,28 × 1000) = 0,0012738853503184713, and
    // any other Rt is checked against the caption of Rt 4, 4 / 6280 = 0,0006369426751592356.
    const QString L =
        Rt == 8 ? QStringLiteral("0,0012738853503184713") : QStringLiteral("0,0006369426751592356");
    QCOMPARE(Control<QLabel>("Label3")->text(), L);
    FilterState state = ButterworthState(1000, Rt, 5000, 50);
    // The design uses Rt, but the sweep must use the typed R of 8, so a window that plotted with
    // Rt in place of R would give different pixels.
    state.R = 8;
    QCOMPARE(PixelsOf(kBluePixel), ExpectedPixels(state, false, cellsText.toStdString()));
}

void Form1Test::Click(const char* button) {
    // Presses and releases the left button at the button's centre; any progress dialog or nested
    // event loop the click starts runs before this returns.
    QTest::mouseClick(Control<QPushButton>(button), Qt::LeftButton);
}

QImage Form1Test::Chart() {
    // Grabs only the chart rectangle of the client area and converts it to RGB32, so pixel()
    // returns opaque values that compare equal to qRgb constants.
    return Control<QWidget>("ClientArea")
        ->grab(kChartPixels)
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

PixelSet Form1Test::PixelsOf(QRgb colour) {
    // Every call grabs the chart again, so the set reflects what the window shows at that moment,
    // after the last click.
    const QImage chart = Chart();
    PixelSet pixels;
    for (int y = 0; y < chart.height(); ++y) {
        for (int x = 0; x < chart.width(); ++x) {
            if (chart.pixel(x, y) == colour) {
                pixels.insert({x, y});
            }
        }
    }
    return pixels;
}

void Form1Test::Design(const QString& Fo, const QString& R, const QString& Fmax,
                       const QString& Passo) {
    // Fills the four boxes in the order Fo, R, Fmax, passo; the two selectors are left as they
    // are.
    Type("Text1", Fo);
    Type("Text2", R);
    Type("Text3", Fmax);
    Type("Text4", Passo);
}

void Form1Test::controlsStandWhereTheyShould_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // pixels; an empty size means the label fits its caption
    QTest::addColumn<QString>("text");

    // Turns one literal row into a data row named after the control, with the caption read as
    // UTF-8 so the degree sign in Label13 and Label14 survives.
    const auto row = [](const char* name, QRect geometry, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << QString::fromUtf8(text);
    };
    row("Combo2", {688, 32, 105, 21}, "Singola cellula");
    row("Combo1", {813, 32, 105, 21}, "Butterworth");
    row("Command1", {880, 368, 105, 41}, "Ampiezza");
    row("Command2", {880, 448, 105, 41}, "Fase per cellula");
    row("Command3", {888, 536, 105, 41}, "Reset");
    row("Text1", {848, 112, 65, 25}, "");
    row("Text2", {848, 152, 65, 25}, "");
    row("Text3", {856, 264, 65, 25}, "");
    row("Text4", {856, 304, 65, 25}, "");
    row("Image1", {40, 496, 495, 231}, "");
    row("Label1", {920, 120, 0, 0}, "Fo");
    row("Label2", {928, 160, 0, 0}, "R");
    row("Label3", {816, 200, 0, 0}, "L  (HY)");
    row("Label4", {816, 240, 0, 0}, "C (F)");
    row("Label5", {920, 272, 41, 25}, "Fmax");
    row("Label6", {928, 304, 0, 0}, "passo");
    row("Label7", {896, 168, 9, 1}, "Label7");
    row("Label8", {760, 200, 41, 25}, "L ( Hy)");
    row("Label9", {768, 240, 33, 17}, "C (F)");
    row("Label10", {584, 432, 0, 0}, "Freq.max");
    row("Label11", {616, 8, 0, 0}, "Att. 0dB");
    row("Label12", {616, 416, 0, 0}, "Att. -40 dB");
    row("Label13", {672, 8, 0, 0}, "Fase 20°/div.");
    row("Label14", {688, 416, 0, 0}, "Fase 0°");
    row("Label15", {8, 456, 0, 0}, "Filtri passa alto tipo  Butterworth / Chebyschev.");
    row("Label16", {592, 448, 0, 0}, "");
    row("Label17", {824, 16, 0, 0}, "Passa alto tipo:");
}

void Form1Test::controlsStandWhereTheyShould() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // Looked up across the whole window, so a missing or renamed control fails here instead of
    // crashing on a null pointer below.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), geometry.topLeft());
    // An empty size on a label means it must be exactly its sizeHint, fitting its caption in its
    // own font; a label with a size, such as Label5 at 41 × 25, and every other control must match
    // the row's size exactly.
    if (auto* label = qobject_cast<QLabel*>(control); label != nullptr && geometry.isEmpty()) {
        QCOMPARE(control->size(), label->sizeHint());
    } else {
        QCOMPARE(control->size(), geometry.size());
    }
    // Combo boxes are checked first and must be editable, since other tests type into their line
    // edits.
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QVERIFY(combo->isEditable());
        QCOMPARE(combo->currentText(), text);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        QCOMPARE(edit->text(), text);
    } else if (auto* label = qobject_cast<QLabel*>(control); label && name != "Image1") {
        QCOMPARE(label->text(), text);
    }
    // The chart rectangle is shrunk by one pixel at its right and bottom before the overlap test,
    // so a control touching only the chart's last column or row still passes.
    const QRect chart = kChartPixels.adjusted(0, 0, -1, -1);
    QVERIFY2(!control->geometry().intersects(chart), "overlaps the chart");
}

void Form1Test::labelColoursAndFonts() {
    struct Row {
        const char* name;
        double points;
        bool bold;
        QColor colour;
    };
    // Point sizes such as 8,25 and 9,75 are compared as exact floating values; an invalid QColor,
    // as for the buttons and Text1, means the text colour of that control is not checked.
    const Row rows[] = {
        {"Label11", 9.75, true, Qt::blue}, {"Label12", 8.25, true, Qt::blue},
        {"Label13", 8.25, true, Qt::red},  {"Label14", 8.25, true, Qt::red},
        {"Label15", 18, true, Qt::black},  {"Label16", 8.25, false, Qt::black},
        {"Command1", 12, true, QColor()},  {"Command2", 9.75, true, QColor()},
        {"Text1", 8.25, true, QColor()},   {"Label7", 8.25, false, Qt::black},
    };
    for (const Row& row : rows) {
        auto* control = Control<QWidget>(row.name);
        QCOMPARE(control->font().pointSizeF(), row.points);
        QCOMPARE(control->font().weight(), row.bold ? QFont::Bold : QFont::Normal);
        // Only the first family is compared, so any fallback families after it are allowed.
        QCOMPARE(control->font().families().value(0), QStringLiteral("MS Sans Serif"));
        if (row.colour.isValid()) {
            QCOMPARE(control->palette().color(QPalette::WindowText), row.colour);
        }
    }
}

void Form1Test::startsEmptyWithFocusInFo() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Form1"));
    QVERIFY(!form_->windowIcon().isNull());
    // Text1 must hold focus straight after show, with no click from the test.
    QCOMPARE(QApplication::focusWidget(), Control<QWidget>("Text1"));
    QCOMPARE(Control<QLabel>("Label16")->text(), QString());
    // No blue pixel means no curve is drawn before the first click.
    QVERIFY(PixelsOf(kBluePixel).isEmpty());
    // The empty grid is there from the start: the frame's bottom-left corner is black.
    QCOMPARE(Chart().pixel(0, 426), qRgb(0, 0, 0));
}

void Form1Test::tabVisitsTheControlsInOrder() {
    // The walk starts at Text2 because focus starts in Text1, and the ninth Tab must wrap round to
    // Text1 again.
    const char* order[] = {"Text2",  "Text3",    "Text4",  "Command1", "Command2",
                           "Combo1", "Command3", "Combo2", "Text1"};
    for (const char* name : order) {
        // Tab goes to whichever widget holds focus now, so each step depends on the one before it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        QWidget* expected = Control<QWidget>(name);
        // An editable selector hands focus to its inner line edit, whose parent is the selector,
        // so either widget counts as reaching it.
        QVERIFY2(focus == expected || focus->parentWidget() == expected, name);
    }
}

void Form1Test::amplitudeClick_data() {
    QTest::addColumn<QStringList>("texts");    // Text1 to Text4, Combo1, Combo2
    QTest::addColumn<QStringList>("captions"); // Label3, Label4, Label16
    QTest::addColumn<int>("bluePixels");

    // With Fo 1000 and R 8, L = 8 / (6,28 × 1000) = 0,0012738853503184713, shown with a decimal
    // comma.
    const QString L = QStringLiteral("0,0012738853503184713");
    const QString C = QStringLiteral("9,952229299363057E-06");
    // Fmax 5000 in steps of 50 gives 100 steps, and the row expects one distinct blue pixel for
    // each.
    QTest::newRow("worked design")
        << QStringList{"1000", "8", "5000", "50", "Butterworth", "Singola cellula"}
        << QStringList{L, C, "5000"} << 100;
    // Chebyschev with two cells shows the L of half the resistance, 4 / 6280, and a passo of 500
    // up to 5000 gives 10 blue pixels.
    QTest::newRow("Chebyschev") << QStringList{"1000", "8",          "5000",
                                               "500",  "Chebyschev", "Doppia-cellula"}
                                << QStringList{"0,0006369426751592356", "1,9904458598726114E-05",
                                               "5000"}
                                << 10;
    // Passo zero still fills in the captions but plots nothing.
    QTest::newRow("Passo zero") << QStringList{"1000", "8", "5000", "0", "Butterworth", ""}
                                << QStringList{L, C, "5000"} << 0;
    // An empty Fmax is read as 0, which Label16 shows, and nothing is plotted.
    QTest::newRow("Fmax empty") << QStringList{"1000", "8", "", "50", "Butterworth", ""}
                                << QStringList{L, C, "0"} << 0;
    // An empty Fo or a non-numeric R stops the click before any caption changes, so Label3 and
    // Label4 keep their startup texts and Label16 stays empty.
    QTest::newRow("Fo empty") << QStringList{"", "8", "5000", "50", "Butterworth", ""}
                              << QStringList{"L  (HY)", "C (F)", ""} << 0;
    QTest::newRow("R not a number") << QStringList{"1000", "ohm", "5000", "50", "Butterworth", ""}
                                    << QStringList{"L  (HY)", "C (F)", ""} << 0;
    // A type typed in lower case gives the Butterworth caption and all 100 points.
    QTest::newRow("type typed in other case")
        << QStringList{"1000", "8", "5000", "50", "chebyschev", ""} << QStringList{L, C, "5000"}
        << 100;
    // 1e308 divided by 6,28 × 1e-308 exceeds a double, and the caption shows «infinito» with no
    // points plotted.
    QTest::newRow("design values overflow")
        << QStringList{"1e-308", "1e308", "5000", "50", "Butterworth", ""}
        << QStringList{"infinito", "0,07961783439490447", "5000"} << 0;
    // The decimal comma is read in R and Fmax: 8,2 / 6280 = 0,001305732484076433.
    QTest::newRow("decimal comma")
        << QStringList{"1000", "8,2", "5000,0", "50", "Butterworth", ""}
        << QStringList{"0,001305732484076433", "9,709491999378593E-06", "5000"} << 100;
    // 1,5e3 is read as 1500, so L = 8,2 / (6,28 × 1500) = 0,000870488322717622; Fmax 1e9 is shown
    // as 1E+09, and passo 0 plots nothing.
    QTest::newRow("comma with exponent")
        << QStringList{"1,5e3", "8,2", "1e9", "0", "Butterworth", ""}
        << QStringList{"0,000870488322717622", "6,472994666252395E-06", "1E+09"} << 0;
}

void Form1Test::amplitudeClick() {
    QFETCH(QStringList, texts);
    QFETCH(QStringList, captions);
    QFETCH(int, bluePixels);
    // The selectors are set by typing into their line edits; an empty cells text leaves Combo2's
    // line edit empty.
    Design(texts[0], texts[1], texts[2], texts[3]);
    TypeSelector("Combo1", texts[4]);
    TypeSelector("Combo2", texts[5]);
    Click("Command1");
    QCOMPARE(Control<QLabel>("Label3")->text(), captions[0]);
    QCOMPARE(Control<QLabel>("Label4")->text(), captions[1]);
    QCOMPARE(Control<QLabel>("Label16")->text(), captions[2]);
    // Only the number of blue pixels is compared here, not where they are.
    QCOMPARE(PixelsOf(kBluePixel).size(), bluePixels);
}

void Form1Test::twoCurvesStayUntilReset() {
    Design("1000", "8", "5000", "50");
    // The first curve is drawn with the startup cells text, Singola cellula.
    Click("Command1");
    TypeSelector("Combo2", "Doppia-cellula");
    Click("Command1");
    // The second click draws the grid over the first curve before it plots its own.
    FilterState state = ButterworthState(1000, 8, 5000, 50);
    // A first-curve pixel that a line of the redrawn grid covers is no longer blue, so grid pixels
    // are removed from the first set before the second curve's set is added.
    const PixelSet both = (ExpectedPixels(state, false, "Singola cellula") - GridPixels()) +
                          ExpectedPixels(state, false, "Doppia-cellula");
    QCOMPARE(PixelsOf(kBluePixel), both);
    // Reset must clear both curves while the empty grid stays, its bottom-left frame corner black.
    Click("Command3");
    QVERIFY(PixelsOf(kBluePixel).isEmpty());
    QCOMPARE(Chart().pixel(0, 426), qRgb(0, 0, 0));
    // Label16 still shows the Fmax of the last plot after Reset.
    QCOMPARE(Control<QLabel>("Label16")->text(), QStringLiteral("5000"));
}

void Form1Test::selectorsKeepWhatWasTyped_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<double>("Rt");
    QTest::addColumn<QString>("usedCells");

    // Lower case matches no entry, so the sweep uses the defaults, the Butterworth resistance 8
    // and Singola cellula, while each box still shows what was typed.
    QTest::newRow("other letter case selects nothing")
        << "chebyschev"
        << "doppia-cellula" << 8.0 << "Singola cellula";
    // "Cheb" and "Dop" are not completed to the entries they begin, so again the defaults are
    // used.
    QTest::newRow("a beginning is not completed") << "Cheb"
                                                  << "Dop" << 8.0 << "Singola cellula";
    // The exact entries select Chebyschev and two cells, whose design uses Rt 4.
    QTest::newRow("exact list texts") << "Chebyschev"
                                      << "Doppia-cellula" << 4.0 << "Doppia-cellula";
}

void Form1Test::selectorsKeepWhatWasTyped() {
    QFETCH(QString, type);
    QFETCH(QString, cells);
    QFETCH(double, Rt);
    QFETCH(QString, usedCells);
    // The window is made active first, so the clicks in ClickAndTypeSelector can move focus into
    // the selectors.
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Design("1000", "8", "5000", "50");
    // The first selector takes a Return and then loses the focus to the second, which loses it
    // to the button.
    ClickAndTypeSelector("Combo1", type);
    QTest::keyClick(Control<QComboBox>("Combo1")->lineEdit(), Qt::Key_Return);
    ClickAndTypeSelector("Combo2", cells);
    Click("Command1");
    // The button click takes focus away from Combo2, so the plot happens after whatever Combo2
    // does on losing focus.
    QVERIFY(!Control<QComboBox>("Combo2")->hasFocus());
    // Both selectors must still show the typed text exactly, with no completion or case change.
    QCOMPARE(Control<QComboBox>("Combo1")->currentText(), type);
    QCOMPARE(Control<QComboBox>("Combo2")->currentText(), cells);
    ExpectWorkedDesign(Rt, usedCells);
}

void Form1Test::selectorsStillPickFromTheirLists() {
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    Design("1000", "8", "5000", "50");
    auto* type = Control<QComboBox>("Combo1");
    auto* cells = Control<QComboBox>("Combo2");

    // With the mouse: open the list and click "Chebyschev".
    type->showPopup();
    QAbstractItemView* list = type->view();
    QTRY_VERIFY(list->isVisible());
    // Row 1 of the type model is the item clicked; the comparison below requires that item to be
    // "Chebyschev".
    const QRect item = list->visualRect(type->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    // The list must close after the click; QTRY waits, since the popup hides after the click's
    // events are handled.
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(type->currentText(), QStringLiteral("Chebyschev"));

    // With the keyboard: the arrow keys walk the list from the initial "Singola cellula".
    QTest::mouseClick(cells->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(cells->lineEdit()->hasFocus());
    // Two Down presses must move the cells selector from its startup entry to "Doppia-cellula".
    QTest::keyClick(cells->lineEdit(), Qt::Key_Down);
    QTest::keyClick(cells->lineEdit(), Qt::Key_Down);
    QCOMPARE(cells->currentText(), QStringLiteral("Doppia-cellula"));

    Click("Command1");
    // Chebyschev with two cells gives the design with Rt 4.
    ExpectWorkedDesign(4, QStringLiteral("Doppia-cellula"));
}

void Form1Test::phaseUsesTheStoredDesign() {
    Design("1000", "8", "5000", "50");
    Click("Command1");
    // Fo and Fmax are changed without clicking Ampiezza again, so the phase click must ignore the
    // boxes and use the 1000 Hz, 5000 Hz design stored by the amplitude click.
    Type("Text1", "2000");
    Type("Text3", "9000");
    Click("Command2");
    QCOMPARE(PixelsOf(kRedPixel), ExpectedPixels(ButterworthState(1000, 8, 5000, 50), true));
}

void Form1Test::phaseAfterAStopOnFoUsesTheNewResistance() {
    Design("1000", "8", "5000", "50");
    Click("Command1");
    Click("Command3");
    // An empty Fo stops the amplitude click before it plots: Label3 keeps the L of the earlier
    // 1000 Hz, 8 ohm design and no blue pixel appears.
    Type("Text1", "");
    Type("Text2", "16");
    Click("Command1");
    QCOMPARE(Control<QLabel>("Label3")->text(), QStringLiteral("0,0012738853503184713"));
    QVERIFY(PixelsOf(kBluePixel).isEmpty());
    // The phase click then uses the stored Fo, Fmax and passo with the newly typed R of 16, so the
    // expected state is the stored design with only R changed.
    Click("Command2");
    FilterState state = ButterworthState(1000, 8, 5000, 50);
    state.R = 16;
    QCOMPARE(PixelsOf(kRedPixel), ExpectedPixels(state, true));
}

void Form1Test::phaseAfterPassoZeroPlotsNothing() {
    // With passo 0 neither click plots, so the chart shows neither blue nor red.
    Design("1000", "8", "5000", "0");
    Click("Command1");
    Click("Command2");
    QVERIFY(PixelsOf(kRedPixel).isEmpty());
    QVERIFY(PixelsOf(kBluePixel).isEmpty());
}

void Form1Test::longCaptionsWidenTheLabel() {
    auto* label = Control<QLabel>("Label3");
    const QPoint where = label->pos();
    const int before = label->width();
    // Fo 3 and R 7 give L = 7 / 18,84, a caption longer than 15 characters; the label must keep
    // its top-left corner and grow to the right.
    Design("3", "7", "5000", "0");
    Click("Command1");
    QVERIFY(label->text().size() > 15);
    QCOMPARE(label->pos(), where);
    QVERIFY(label->width() > before);
}

double Form1Test::ClickAndCancel(const char* button) {
    // Esc arrives from another thread at a moment of its own, as a key press does.
    QPointer<QProgressDialog> dialog;
    std::thread presser;
    std::atomic<std::int64_t> pressedAt{0};
    // The 20 ms poll can only fire while Click is still inside the button's handler, so finding
    // the dialog depends on the sweep letting the event loop run.
    QTimer poll;
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, this, [&] {
        // Once the presser thread has started, later ticks return at once, so at most one Esc is
        // sent per call.
        if (presser.joinable()) {
            return;
        }
        dialog = form_->findChild<QProgressDialog*>(QStringLiteral("SweepProgress"));
        // Esc is scheduled only when the dialog named SweepProgress is visible and shows the
        // calculation text, so the key cannot arrive before the sweep has begun.
        if (dialog == nullptr || !dialog->isVisible() ||
            !dialog->labelText().startsWith(QStringLiteral("Calcolo in corso…"))) {
            return;
        }
        // Only a raw pointer crosses to the thread, and postEvent queues the key press for the GUI
        // thread instead of touching the widget from the other thread.
        QWidget* target = dialog;
        presser = std::thread([target, &pressedAt] {
            std::this_thread::sleep_for(std::chrono::milliseconds(137));
            // The time is stored just before the post; the variable is atomic because the GUI
            // thread reads it after the join.
            pressedAt = SteadyNowUs();
            QCoreApplication::postEvent(target,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        });
    });
    poll.start();
    Click(button);
    // Read right after Click returns, that is once the sweep has ended or been cancelled and the
    // handler has finished.
    const std::int64_t returnedAt = SteadyNowUs();
    poll.stop();
    // No thread means no dialog was seen during the click, reported as -1.
    if (!presser.joinable()) {
        return -1;
    }
    // Joined before pressedAt is read so its write is complete; the result is (returnedAt −
    // pressedAt) / 1000 in milliseconds, for example 250000 µs gives 250 ms.
    presser.join();
    return static_cast<double>(returnedAt - pressedAt) / 1000;
}

void Form1Test::longSweepCancelsAndLeavesTheWindowUsable() {
    // 10^9 points would take minutes.
    Design("1000", "8", "1000000000", "1");
    const double amplitudeMs = ClickAndCancel("Command1");
    QVERIFY2(amplitudeMs >= 0, "no progress dialog");
    // The phase sweep runs on the design stored by the cancelled amplitude click, so it is just as
    // long and needs its own Esc.
    const double phaseMs = ClickAndCancel("Command2");
    QVERIFY2(phaseMs >= 0, "no progress dialog");
    qInfo("10^9-point sweeps returned %.1f ms (amplitude) and %.1f ms (phase) after Esc",
          amplitudeMs, phaseMs);
    // Stopped early: the points reached only the left end of the chart.
    int rightmost = -1;
    // The rightmost blue column shows how far the cancelled amplitude sweep got.
    for (const auto& pixel : PixelsOf(kBluePixel)) {
        rightmost = std::max(rightmost, pixel.first);
    }
    QVERIFY(rightmost >= 0);
    // A curve reaching half the chart's width, 307 columns, means the sweep went on after Esc.
    QVERIFY2(rightmost < kChartPixels.width() / 2, "the sweep ran on after the cancel");
    // The phase sweep must have drawn some red points before its own Esc.
    QVERIFY(!PixelsOf(kRedPixel).isEmpty());

    // After Reset a normal design must still plot all 100 points, so the cancelled sweeps leave
    // the window working.
    Click("Command3");
    Design("1000", "8", "5000", "50");
    Click("Command1");
    QCOMPARE(PixelsOf(kBluePixel).size(), 100);
}

void Form1Test::smallWindowScrollsAndKeepsTheCurves() {
    Design("1000", "8", "5000", "50");
    Click("Command1");
    auto* client = Control<QWidget>("ClientArea");
    // Shrinking below the client area's size must not lay the controls out again.
    form_->resize(400, 300);
    QTRY_COMPARE(form_->size(), QSize(400, 300));
    // The client keeps 993 × 727 and Command3 keeps its place, so the window scrolls its contents
    // instead of squeezing them.
    QCOMPARE(client->size(), QSize(993, 727)); // scrolled, not squeezed
    QCOMPARE(Control<QWidget>("Command3")->pos(), QPoint(888, 536));
    form_->resize(1400, 900);
    // Growing past the client area widens it to the window's 1400 pixels, and the test waits for
    // that resize to land.
    QTRY_COMPARE(client->width(), 1400);
    // What was drawn stays, as on a screen; only the new area starts blank.
    QCOMPARE(PixelsOf(kBluePixel).size(), 100);
}

void Form1Test::hostileInputLeavesTheWindowUsable_data() {
    QTest::addColumn<QStringList>("texts"); // Text1 to Text4
    QTest::addColumn<bool>("cancel");       // the sweep is too long to wait for

    // cancel defaults to false, so only the two long-sweep rows pass it.
    const auto row = [](const char* name, QStringList texts, bool cancel = false) {
        QTest::newRow(name) << texts << cancel;
    };
    // Values at the edge of the double range, for Fo and for a negative R.
    row("Fo 1e308", {"1e308", "8", "5000", "50"});
    row("R -1e308", {"1000", "-1e308", "5000", "50"});
    // Denormal values, far below the smallest normal double, for Fo and for R.
    row("Fo denormal", {"1e-320", "8", "5000", "50"});
    row("R denormal", {"1000", "1e-320", "5000", "50"});
    row("Fo minus zero", {"-0", "8", "5000", "50"});
    // 1e999 is beyond a double, which the tooltip test shows is read as 0.
    row("Fmax beyond the range", {"1000", "8", "1e999", "50"});
    row("Passo beyond the range", {"1000", "8", "5000", "-1e999"});
    // Forty digits still fit a double with rounding; passo 1e38 goes past Fmax in one step.
    row("forty digits", {"1234567890123456789012345678901234567890", "8",
                         "1234567890123456789012345678901234567890", "1e38"});
    row("blanks", {"   ", " ", "\t", "  "});
    row("letters after numbers", {"1000Hz", "8ohm", "5e3x", "50 Hz"});
    row("not numbers", {"nan", "inf", "0x10", "-infinity"});
    // Negative Fmax and passo, so f moves down and can reach zero or pass it.
    row("f reaches 0 on a negative step", {"1000", "8", "-2", "-0.5"});
    row("tiny negative Fmax", {"1000", "8", "-1e-300", "-1"});
    row("Fmax at the float limit", {"1000", "8", "3.5e38", "1e37"});
    // Passo 1e-9 up to 5000 would take 5e12 steps, so this row and the next are stopped with Esc
    // instead of being waited for.
    row("Passo tiny against Fmax", {"1000", "8", "5000", "1e-9"}, true);
    row("Passo lost in the rounding of f", {"1000", "8", "1e300", "1"}, true);
    // Sixteen rows, one for each pattern of minus signs: bit 0 marks Fo, bit 1 R, bit 2 Fmax and
    // bit 3 passo, so signs 5 (binary 0101) gives "-1000 8 -5000 50" and signs 0 gives the plain
    // design.
    for (int signs = 0; signs < 16; ++signs) {
        const auto sign = [&](int bit, const char* value) {
            return QString::fromLatin1((signs >> bit) & 1 ? "-" : "") + QLatin1String(value);
        };
        const QStringList texts{sign(0, "1000"), sign(1, "8"), sign(2, "5000"), sign(3, "50")};
        // The row name is "signs " followed by the four texts, which keeps every row name
        // distinct.
        QTest::newRow(qPrintable(QStringLiteral("signs ") + texts.join(QLatin1Char(' '))))
            << texts << false;
    }
}

void Form1Test::hostileInputLeavesTheWindowUsable() {
    QFETCH(QStringList, texts);
    QFETCH(bool, cancel);
    Design(texts[0], texts[1], texts[2], texts[3]);
    if (cancel) {
        QVERIFY2(ClickAndCancel("Command1") >= 0, "no progress dialog");
        QVERIFY2(ClickAndCancel("Command2") >= 0, "no progress dialog");
    } else {
        Click("Command1");
        Click("Command2");
    }
    // Whatever was read, Label3 and Label4 must show some caption, never an empty string.
    for (const char* name : {"Label3", "Label4"}) {
        const QString caption = Control<QLabel>(name)->text();
        QVERIFY2(!caption.isEmpty(), name);
    }
    // Reset followed by a normal design must give exactly the expected pixels and caption, so no
    // bad input leaves the window in a state that changes later plots.
    Click("Command3");
    Design("1000", "8", "5000", "50");
    // The type is set to Butterworth by typing, so the expected pixels of ButterworthState apply
    // whatever the selector showed before.
    TypeSelector("Combo1", "Butterworth");
    Click("Command1");
    QCOMPARE(PixelsOf(kBluePixel), ExpectedPixels(ButterworthState(1000, 8, 5000, 50), false));
    QCOMPARE(Control<QLabel>("Label3")->text(), QStringLiteral("0,0012738853503184713"));
}

void Form1Test::enterInATextBoxPlots() {
    Design("1000", "8", "5000", "50");
    // Return in Text4 plots as the Ampiezza button does, all 100 points.
    QTest::keyClick(Control<QLineEdit>("Text4"), Qt::Key_Return);
    QCOMPARE(PixelsOf(kBluePixel).size(), 100);
    Click("Command3");
    // After Reset the keypad Enter in Text1 plots the same 100 points.
    QTest::keyClick(Control<QLineEdit>("Text1"), Qt::Key_Enter);
    QCOMPARE(PixelsOf(kBluePixel).size(), 100);
}

void Form1Test::readoutOnTheChart() {
    auto* client = Control<QWidget>("ClientArea");
    const QPoint where(122, 100); // 1830 twips across: 994.6 Hz with Fmax 5000
    // Sends a ToolTip help event straight to the client area at the point and returns the tip then
    // shown, or an empty string when none is visible.
    const auto tooltipAt = [&](QPoint point) {
        QHelpEvent help(QEvent::ToolTip, point, client->mapToGlobal(point));
        QApplication::sendEvent(client, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // Before any design the chart offers no readout.
    QCOMPARE(tooltipAt(where), QString()); // no design yet

    Design("1000", "8", "5000", "50");
    Click("Command1");
    QCOMPARE(tooltipAt(where),
             QStringLiteral("f = 995 Hz · 1 cellula −9,10 dB · 2 cellule −12,2 dB · fase 135,8° "
                            "(curva rossa a 224,2° dalla linea «Fase 0°»)"));
    // A point at x 700, past the chart's 614 columns, must hide the tip; QTRY waits because the
    // tip may hide after a delay.
    tooltipAt(QPoint(700, 100)); // right of the chart
    QTRY_VERIFY(!QToolTip::isVisible());
}

void Form1Test::textBoxTooltipSaysWhatIsRead_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("a number") << "8,2"
                              << "«8,2» letto come 8,2";
    // "1k": the reader takes the leading number and names the ignored rest in the tip.
    QTest::newRow("a prefix the reader ignores") << "1k"
                                                 << "«1k» letto come 1: «k» ignorato";
    QTest::newRow("a unit after a blank") << "2,2 nF"
                                          << "«2,2 nF» letto come 2,2: « nF» ignorato";
    // With no number at the start the value is 0, and the whole text is named as ignored.
    QTest::newRow("no number") << "abc"
                               << "«abc» letto come 0: nessun numero all'inizio, «abc» "
                                  "ignorato";
    // 1e999 overflows a double and is read as 0, with a message in place of the ignored part.
    QTest::newRow("beyond a double")
        << "1e999"
        << "«1e999» letto come 0: numero fuori dall'intervallo rappresentabile";
    // An exponent is shown back in the form 1,5E-06.
    QTest::newRow("an exponent") << "1,5e-6"
                                 << "«1,5e-6» letto come 1,5E-06";
    QTest::newRow("empty") << ""
                           << "Vuoto: letto come 0";
}

void Form1Test::textBoxTooltipSaysWhatIsRead() {
    QFETCH(QString, typed);
    QFETCH(QString, tooltip);
    // Every one of the four boxes must give the same tip for the same text.
    for (const char* name : {"Text1", "Text2", "Text3", "Text4"}) {
        auto* box = Control<QLineEdit>(name);
        // clear() empties the box without key presses, so the typed text alone drives the tip.
        box->clear();
        QTest::keyClicks(box, typed);
        QCOMPARE(box->toolTip(), tooltip);
    }
}

void Form1Test::componentValuesInEngineeringNotation() {
    Design("1000", "8", "5000", "50");
    Click("Command1");
    // Beside L the tip gives the nearest E12 and E24 values with their offset: (1,200 − 1,274) /
    // 1,274 ≈ −5,8 %, and 1,300 is +2,1 %.
    QCOMPARE(Control<QLabel>("Label3")->toolTip(),
             QStringLiteral("L = 1,274 mH\nE12: 1,200 mH (−5,8 %)\nE24: 1,300 mH (+2,1 %)"));
    // For C = 9,952 µF the nearest value in both series is 10,00 µF, (10,00 − 9,952) / 9,952 ≈
    // +0,5 %.
    QCOMPARE(Control<QLabel>("Label4")->toolTip(),
             QStringLiteral("C = 9,952 µF\nE12: 10,00 µF (+0,5 %)\nE24: 10,00 µF (+0,5 %)"));
    // The captions themselves stay the plain conversion.
    QCOMPARE(Control<QLabel>("Label3")->text(), QStringLiteral("0,0012738853503184713"));
}

void Form1Test::copiesReachTheClipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Cleared first, so an empty clipboard after the first key shows that nothing was copied.
    clipboard->clear();
    auto* form = form_.get();
    // Ctrl+Alt+C before any design leaves the clipboard empty.
    QTest::keyClick(form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(clipboard->text(), QString()); // no design, nothing to copy

    Design("1000", "8", "5000", "500");
    Click("Command1");
    // Ctrl+C on the window copies the chart as an image, equal to the grab of the chart rectangle.
    QTest::keyClick(form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->image().convertToFormat(QImage::Format_RGB32), Chart());

    // Ctrl+Shift+C copies a header and one row per step: passo 500 up to 5000 gives f = 1, 501, …
    // 4501, ten rows, so eleven lines.
    QTest::keyClick(form, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    const QStringList lines = clipboard->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 11);
    QCOMPARE(lines[0], QStringLiteral("f (Hz)\t1 cellula (dB)\t2 cellule (dB)\tfase (°)"));
    QVERIFY(lines[1].startsWith(QStringLiteral("1\t-40\t-40\t")));
    QVERIFY(lines[10].startsWith(QStringLiteral("4501\t")));

    // After a design Ctrl+Alt+C copies R, Rt, L and C with units; for Butterworth Rt equals the
    // typed R.
    QTest::keyClick(form, Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("R = 8 Ω\nRt = 8 Ω\nL = 0,0012738853503184713 H\n"
                                               "C = 9,952229299363057E-06 F\n"));
}

void Form1Test::chartMenuOffersTheCopies() {
    Design("1000", "8", "5000", "500");
    Click("Command1");
    QGuiApplication::clipboard()->clear();
    QStringList offered;
    // The zero-delay timer runs once the menu's own event loop is spinning inside sendEvent; it
    // records every action text, triggers the third action and closes the menu so sendEvent can
    // return.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        for (QAction* action : menu->actions()) {
            offered << action->text();
        }
        // Index 2 is "Copia valori", whose copy begins with "R = 8 Ω".
        menu->actions().at(2)->trigger();
        menu->close();
    });
    auto* client = Control<QWidget>("ClientArea");
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(300, 200),
                              client->mapToGlobal(QPoint(300, 200)));
    QApplication::sendEvent(client, &request);
    // The empty text is the separator between the copy entries and the other two.
    QCOMPARE(offered, (QStringList{"Copia grafico", "Copia dati (punto decimale)", "Copia valori",
                                   "", "Analisi…", "Progetto…"}));
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("R = 8 Ω\n")));
}

void Form1Test::copyKeepsItsMeaningInATextBoxWithASelection() {
    Design("1000", "8", "5000", "500");
    Click("Command1");
    auto* box = Control<QLineEdit>("Text3");
    box->setFocus();
    // With the box's text selected, Ctrl+C must copy that text and not the chart.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("5000"));
    // End clears the selection, and Ctrl+C then copies the chart image even though the box has
    // focus.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // The copy is the chart as the window shows it.
    QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), Chart());
}

void Form1Test::schematicIsCrispWithTheCircuitsApart() {
    // The label's pixmap is the picture the window shows.
    const QImage picture =
        Control<QLabel>("Image1")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(picture.size(), QSize(495, 231));
    // The picture drawn when the program was built is the one the vector file draws now.
    QCOMPARE(
        picture,
        DrawSchematic(QStringLiteral(":/schematic.svg"), 1).convertToFormat(QImage::Format_RGB32));
    // A row is blank only when every pixel in it is pure white.
    const auto rowIsBlank = [&](int y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) != qRgb(255, 255, 255)) {
                return false;
            }
        }
        return true;
    };
    int inkedRows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        inkedRows += rowIsBlank(y) ? 0 : 1;
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Every pixel must be a grey, red equal to green equal to blue, so no colour is drawn.
            QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel), "not a grey");
        }
    }
    // More than 150 of the 231 rows must carry ink.
    QVERIFY(inkedRows > 150);
    // The rails are one-pixel black lines: the top circuit's at rows 28 and 98, the bottom's at
    // 138 and 208, each with white above and below.
    for (const int rail : {28, 98, 138, 208}) {
        // Three columns are sampled on each rail; black with white on both sides means the line is
        // exactly one pixel thick there.
        for (const int x : {120, 160, 200}) {
            QCOMPARE(picture.pixel(x, rail), qRgb(0, 0, 0));
            QCOMPARE(picture.pixel(x, rail - 1), qRgb(255, 255, 255));
            QCOMPARE(picture.pixel(x, rail + 1), qRgb(255, 255, 255));
        }
    }
    // Nothing between the upper circuit's terminals and the lower circuit's marks.
    for (int y = 103; y < 115; ++y) {
        // Rows 103 to 114 must be wholly white.
        QVERIFY2(rowIsBlank(y), qPrintable(QStringLiteral("ink in row %1").arg(y)));
    }
}

void Form1Test::iconIsTheVectorPictureAtEverySize_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("svgFile");
    const QString small = QStringLiteral(":/app-icon-16.svg");
    const QString large = QStringLiteral(":/app-icon.svg");
    // The sizes the window system is offered are drawn by the build; others when asked for.
    QTest::newRow("16, drawn ahead, the small picture") << 16 << small;
    QTest::newRow("32, drawn ahead") << 32 << large;
    QTest::newRow("48, drawn ahead") << 48 << large;
    QTest::newRow("256, drawn ahead") << 256 << large;
    QTest::newRow("12, drawn now, the small picture") << 12 << small;
    QTest::newRow("64, drawn now") << 64 << large;
}

void Form1Test::iconIsTheVectorPictureAtEverySize() {
    QFETCH(int, side);
    QFETCH(QString, svgFile);
    // The icon's pixmap at the requested side and device pixel ratio 1 must equal DrawAppIcon of
    // the row's file in premultiplied ARGB, whether the size was drawn ahead or on request.
    const QImage shown = form_->windowIcon().pixmap(QSize(side, side), 1.0).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied),
             DrawAppIcon(svgFile, side));
}

void Form1Test::qtTextsAreItalian() {
    // createStandardContextMenu returns a new menu owned by the caller, held here so it is deleted
    // at the end.
    const std::unique_ptr<QMenu> menu(Control<QLineEdit>("Text1")->createStandardContextMenu());
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            // Keeps only the text before the tab, dropping the shortcut shown after it.
            entries << action->text().section(QLatin1Char('\t'), 0, 0);
        }
    }
    QCOMPARE(entries, (QStringList{"Ann&ulla", "&Rifai", "&Taglia", "&Copia", "&Incolla", "Elimina",
                                   "Seleziona tutto"}));
    // The CopyData action is found by object name; its shortcut's native text must name Shift in
    // Italian.
    const auto* copyData = form_->findChild<QAction*>(QStringLiteral("CopyData"));
    QVERIFY(copyData != nullptr);
    QCOMPARE(copyData->shortcut().toString(QKeySequence::NativeText),
             QStringLiteral("Ctrl+Maiusc+C"));
    // The Delete key's native name is translated as well.
    QCOMPARE(QKeySequence(Qt::Key_Delete).toString(QKeySequence::NativeText),
             QStringLiteral("Canc"));
}

void Form1Test::label7LetsClicksThroughToText2() {
    auto* label = Control<QLabel>("Label7");
    auto* client = Control<QWidget>("ClientArea");
    // childAt at Label7's centre returns Text2, so the label does not take the mouse there.
    QCOMPARE(client->childAt(label->geometry().center()), Control<QWidget>("Text2"));
}

void Form1Test::everyInputIsNamedForScreenReaders() {
    struct Row {
        const char* control;
        const char* name;  // what a screen reader says; a selector says its current text
        const char* label; // the label it is announced with, if any
    };
    const Row rows[] = {
        {"Text1", "Fo", "Label1"},
        {"Text2", "R", "Label2"},
        {"Text3", "Fmax", "Label5"},
        {"Text4", "passo", "Label6"},
        {"Combo1", "Butterworth", "Label17"},
        {"Combo2", "Singola cellula", nullptr},
        {"Command1", "Ampiezza", nullptr},
        {"Command2", "Fase per cellula", nullptr},
        {"Command3", "Reset", nullptr},
    };
    for (const Row& row : rows) {
        // Qt's accessibility interface for the control, the one a screen reader reads.
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(Control<QWidget>(row.control));
        QVERIFY2(accessible != nullptr, row.control);
        QCOMPARE(accessible->text(QAccessible::Name), QString::fromUtf8(row.name));
        QStringList labels;
        // Collects the object name of each control that stands to this one in a Label relation.
        for (const auto& [other, relation] : accessible->relations(QAccessible::Label)) {
            labels << other->object()->objectName();
        }
        // A null label in the row means the control has no Label relation at all.
        QCOMPARE(labels, row.label ? QStringList{QString::fromLatin1(row.label)} : QStringList());
    }
    // The selector's accessibleName property holds the label's words without the colon, even
    // though the Name checked above is its current text.
    QCOMPARE(Control<QComboBox>("Combo1")->accessibleName(), QStringLiteral("Passa alto tipo"));
}

QTEST_MAIN(Form1Test)
#include "form1_test.moc"
