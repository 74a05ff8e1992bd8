/*
 * Provides three chart actions: copying the chart as an image, copying a table of sweep points,
 * and copying the component values. Each action is reachable by a keyboard shortcut anywhere in
 * the window and from a context menu over the chart. Every copy reads the filter state kept in
 * state_. CopyData builds its table through the runSweep_ callback, which hands the work a
 * progress object. ShowMenu greys out actions that lack data only while the menu is open, so the
 * slots themselves also check HasDesign and HasSweep before copying.
 */
#include "window/chart_actions.h"

#include "chart/data_table.h"
#include "filter/italian_number.h"
#include "window/client_area.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <utility>

namespace lchp {

namespace {

QAction* MakeAction(QWidget* window, const QString& text, const QKeySequence& shortcut) {
    auto* action = new QAction(text, window);
    action->setShortcut(shortcut);
    // A window shortcut fires wherever focus sits inside the window, but only once the action is
    // added to that window, as the next line does.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
    return action;
}

// Each line ends in a newline, so the lines can be joined one after another into a block of "name
// = value unit" lines.
QString ValueLine(const char* name, double value, const char* unit) {
    return QStringLiteral("%1 = %2 %3\n")
        .arg(QLatin1String(name), QString::fromStdString(ShortestText(value)),
             QString::fromUtf8(unit));
}

} // namespace

ChartActions::ChartActions(QWidget* window, ClientArea* client, const FilterState& state,
                           SweepRunner runSweep)
    : QObject(window), window_(window), client_(client), state_(state),
      runSweep_(std::move(runSweep)),
      copyChart_(MakeAction(window, QStringLiteral("Copia grafico"), QKeySequence::Copy)),
      // The table is for spreadsheets and scripts, which read the point wherever they run.
      copyData_(MakeAction(window, QStringLiteral("Copia dati (punto decimale)"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C))),
      copyValues_(MakeAction(window, QStringLiteral("Copia valori"),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C))) {
    copyChart_->setObjectName(QStringLiteral("CopyChart"));
    copyData_->setObjectName(QStringLiteral("CopyData"));
    copyValues_->setObjectName(QStringLiteral("CopyValues"));
    connect(copyChart_, &QAction::triggered, this, &ChartActions::CopyChart);
    connect(copyData_, &QAction::triggered, this, &ChartActions::CopyData);
    connect(copyValues_, &QAction::triggered, this, &ChartActions::CopyValues);
    client_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(client_, &QWidget::customContextMenuRequested, this, &ChartActions::ShowMenu);
}

void ChartActions::CopyChart() {
    QGuiApplication::clipboard()->setImage(client_->ChartImage());
}

void ChartActions::CopyData() {
    if (!HasSweep()) {
        return;
    }
    std::string table;
    TableResult result = TableResult::Cancelled;
    // The lambda fills table and result by reference. If the runner never calls it, result stays
    // Cancelled, and then nothing is copied and no message is shown.
    runSweep_([&](SweepProgress& progress) { result = SweepTable(state_, table, &progress); });
    if (result == TableResult::Complete) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(table));
    } else if (result == TableResult::TooLarge) {
        auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Copia dati"),
                                    QStringLiteral("Troppi punti da copiare: al massimo %1 righe.")
                                        .arg(QString::fromStdString(GroupedDigits(kMaxTableRows))),
                                    QMessageBox::Ok, window_);
        // The box is opened without blocking and frees itself when closed, so repeated attempts
        // leave no boxes behind.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    }
}

void ChartActions::CopyValues() {
    if (!HasDesign()) {
        return;
    }
    QGuiApplication::clipboard()->setText(
        ValueLine("R", state_.R, "Ω") + ValueLine("Rt", state_.Rt, "Ω") +
        ValueLine("L", state_.L, "H") + ValueLine("C", state_.C, "F"));
}

void ChartActions::ShowMenu(const QPoint& where) {
    // Requests outside the chart rectangle show no menu.
    if (!client_->ChartRect().contains(where)) {
        return;
    }
    copyData_->setEnabled(HasSweep());
    copyValues_->setEnabled(HasDesign());
    QMenu menu(client_);
    menu.setObjectName(QStringLiteral("ChartMenu"));
    menu.addActions({copyChart_, copyData_, copyValues_});
    if (!moreActions_.isEmpty()) {
        menu.addSeparator();
        menu.addActions(moreActions_);
    }
    menu.exec(client_->mapToGlobal(where));
    // Re-enabling after the menu closes keeps the shortcuts working, because a disabled action
    // would ignore its key sequence too.
    copyData_->setEnabled(true);
    copyValues_->setEnabled(true);
}

bool ChartActions::HasDesign() const {
    // A zero C means there is no design yet.
    return state_.C != 0;
}

bool ChartActions::HasSweep() const {
    // A sweep also needs R, Fmax and Passo to be nonzero.
    return HasDesign() && state_.R != 0 && state_.Fmax != 0 && state_.Passo != 0;
}

} // namespace lchp
