#include "window/design_file_actions.h"

#include "design_file/design_file.h"
#include "window/design_window.h"
#include "window/dropped_design_file.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <optional>
#include <string_view>

namespace lchp {

namespace {

const QString kRecentKey = QStringLiteral("progetto/fileRecenti");
const QString kSuffix = QStringLiteral("json");

QSettings UserSettings() {
    return QSettings(QStringLiteral("lc-highpass"), QStringLiteral("lc-highpass"));
}

QString Qs(const std::string& text) {
    return QString::fromStdString(text);
}

QString Quoted(const QString& path) {
    return QStringLiteral("«%1»").arg(QFileInfo(path).fileName());
}

// The design in the file at path, or the sentence saying why there is none.
struct FileReading {
    std::optional<DesignDocument> document;
    QString problem;
};

FileReading ReadFileAt(const QString& path) {
    const QFileInfo info(path);
    const QString cannot = QStringLiteral("Impossibile aprire %1: ").arg(Quoted(path));
    const QString kept = QStringLiteral(" Il progetto mostrato è rimasto com'era.");
    if (!info.exists()) {
        return {std::nullopt, cannot + QStringLiteral("il file non esiste.") + kept};
    }
    if (info.isDir()) {
        return {std::nullopt, cannot + QStringLiteral("è una cartella, non un file.") + kept};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {
            std::nullopt,
            cannot +
                (file.error() == QFileDevice::PermissionsError
                     ? QStringLiteral("mancano i permessi per leggerlo.")
                     : QStringLiteral("il file non si può leggere (%1).").arg(file.errorString())) +
                kept};
    }
    // One byte more than a design file may have is enough for the reader to refuse it, and a
    // huge file is never read whole.
    const QByteArray bytes = file.read(static_cast<qint64>(kMaxDesignFileBytes) + 1);
    if (file.error() != QFileDevice::NoError) {
        return {std::nullopt,
                cannot + QStringLiteral("lettura interrotta (%1).").arg(file.errorString()) + kept};
    }
    DesignFileReading reading =
        ReadDesignFile(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!reading.document) {
        // The reader's sentence goes on after a colon.
        QString why = Qs(reading.message);
        if (!why.isEmpty()) {
            why[0] = why[0].toLower();
        }
        return {std::nullopt, cannot + why + kept};
    }
    return {std::move(reading.document), {}};
}

} // namespace

DesignFileActions::DesignFileActions(DesignWindow* window)
    : QObject(window), window_(window), button_(new QPushButton(QStringLiteral("&File"), window)),
      message_(new QLabel(window)) {
    button_->setObjectName(QStringLiteral("FileMenu"));
    message_->setObjectName(QStringLiteral("FileMessage"));
    message_->setWordWrap(true);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* menu = new QMenu(button_);
    QAction* open =
        AddAction(QStringLiteral("&Apri…"), QKeySequence(Qt::CTRL | Qt::Key_O), "OpenFile");
    connect(open, &QAction::triggered, this, &DesignFileActions::ChooseAndOpen);
    menu->addAction(open);
    recent_ = menu->addMenu(QStringLiteral("File &recenti"));
    recent_->setObjectName(QStringLiteral("RecentFiles"));
    menu->addSeparator();
    QAction* save =
        AddAction(QStringLiteral("&Salva"), QKeySequence(Qt::CTRL | Qt::Key_S), "SaveFile");
    connect(save, &QAction::triggered, this, &DesignFileActions::Save);
    menu->addAction(save);
    QAction* saveAs = AddAction(QStringLiteral("Salva con &nome…"),
                                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), "SaveFileAs");
    connect(saveAs, &QAction::triggered, this, &DesignFileActions::SaveAs);
    menu->addAction(saveAs);
    button_->setMenu(menu);
    FillRecentMenu();

    window_->setAcceptDrops(true);
    window_->installEventFilter(this);
    // A text box takes a dragged file as text; a design file dropped there opens instead.
    for (QLineEdit* box : window_->findChildren<QLineEdit*>()) {
        box->installEventFilter(this);
    }
    connect(window_, &DesignWindow::Edited, this,
            [this] { window_->setWindowModified(CurrentText() != savedText_); });
    savedText_ = CurrentText();
    UpdateTitle();
}

QAction* DesignFileActions::AddAction(const QString& text, const QKeySequence& keys,
                                      const char* name) {
    auto* action = new QAction(text, window_);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    window_->addAction(action);
    return action;
}

bool DesignFileActions::Open(const QString& path) {
    FileReading reading = ReadFileAt(path);
    if (!reading.document) {
        Say(reading.problem, true);
        return false;
    }
    if (!MayLose(QStringLiteral("Il progetto mostrato ha modifiche non salvate. Salvarle prima "
                                "di aprire l'altro?"))) {
        Say(QStringLiteral("%1 non è stato aperto: il progetto mostrato è rimasto com'era.")
                .arg(Quoted(path)),
            false);
        return false;
    }
    window_->Load(*reading.document);
    path_ = QFileInfo(path).absoluteFilePath();
    savedText_ = CurrentText();
    window_->setWindowModified(false);
    Remember(path_);
    UpdateTitle();
    Say(QStringLiteral("Aperto %1.").arg(Quoted(path_)), false);
    return true;
}

bool DesignFileActions::SaveTo(const QString& path, const WriteCall& write) {
    const std::optional<DesignDocument> document = window_->Document();
    if (!document) {
        Say(QStringLiteral("Nessun progetto da salvare: correggere i campi segnati o scegliere un "
                           "circuito realizzabile. Nessun file è stato scritto."),
            true);
        return false;
    }
    const ExportText text = DesignFileText(*document);
    if (!text.content) {
        Say(Qs(text.reason), true);
        return false;
    }
    if (const auto failure =
            WriteFileWhole(QFile::encodeName(path).toStdString(), *text.content, write)) {
        Say(Qs(*failure), true);
        return false;
    }
    path_ = QFileInfo(path).absoluteFilePath();
    savedText_ = CurrentText();
    window_->setWindowModified(false);
    Remember(path_);
    UpdateTitle();
    Say(QStringLiteral("Salvato in %1.").arg(Quoted(path_)), false);
    return true;
}

void DesignFileActions::ChooseAndOpen() {
    const QString folder = path_.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(path_).absolutePath();
    QFileDialog dialog(window_, QStringLiteral("Apri un progetto"), folder,
                       QStringLiteral("Progetto (*.json);;Tutti i file (*)"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        Open(dialog.selectedFiles().constFirst());
    }
}

void DesignFileActions::Save() {
    if (path_.isEmpty()) {
        SaveAs();
    } else {
        SaveTo(path_);
    }
}

void DesignFileActions::SaveAs() {
    const QString start =
        path_.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              QStringLiteral("/progetto.json")
                        : path_;
    QFileDialog dialog(window_, QStringLiteral("Salva il progetto"),
                       QFileInfo(start).absolutePath(), QStringLiteral("Progetto (*.json)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The suffix is on before the dialog asks about replacing a file, so the question is about
    // the file that is written.
    dialog.setDefaultSuffix(kSuffix);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(QFileInfo(start).fileName());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        SaveTo(dialog.selectedFiles().constFirst());
    }
}

bool DesignFileActions::MayClose() {
    return MayLose(QStringLiteral("Il progetto ha modifiche non salvate. Salvarle prima di "
                                  "chiudere il programma?"));
}

bool DesignFileActions::MayLose(const QString& question) {
    if (!window_->isWindowModified()) {
        return true;
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("Progetto"), question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    box.setObjectName(QStringLiteral("UnsavedChanges"));
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Salva"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Non salvare"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
    box.setDefaultButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        Save();
        return !window_->isWindowModified();
    default:
        return false;
    }
}

QStringList DesignFileActions::RecentFiles() {
    QStringList files = UserSettings().value(kRecentKey).toStringList();
    files.removeAll(QString());
    files.removeDuplicates();
    while (files.size() > kMaxRecentFiles) {
        files.removeLast();
    }
    return files;
}

void DesignFileActions::Remember(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > kMaxRecentFiles) {
        files.removeLast();
    }
    UserSettings().setValue(kRecentKey, files);
    FillRecentMenu();
}

void DesignFileActions::Forget(const QString& path) {
    QStringList files = RecentFiles();
    files.removeAll(path);
    UserSettings().setValue(kRecentKey, files);
    FillRecentMenu();
}

void DesignFileActions::FillRecentMenu() {
    recent_->clear();
    const QStringList files = RecentFiles();
    int number = 1;
    for (const QString& path : files) {
        // The number is the access key; "&" in a name is doubled so that it shows.
        QAction* action = recent_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(
            QString(path).replace(QLatin1Char('&'), QStringLiteral("&&"))));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    recent_->setEnabled(!files.isEmpty());
}

void DesignFileActions::OpenRecent(const QString& path) {
    if (!QFileInfo::exists(path)) {
        Forget(path);
        Say(QStringLiteral("«%1» non c'è più: è stato tolto dai file recenti.").arg(path), true);
        return;
    }
    Open(path);
}

QString DesignFileActions::CurrentText() const {
    std::optional<DesignDocument> document = window_->Document();
    if (!document) {
        return {};
    }
    // The figures are computed from the rest; a yield run finished since is no change to keep.
    document->computed.reset();
    const ExportText text = DesignFileText(*document);
    return text.content ? Qs(*text.content) : QString();
}

void DesignFileActions::UpdateTitle() {
    window_->setWindowTitle(
        path_.isEmpty() ? QStringLiteral("Progetto[*]")
                        : QStringLiteral("%1[*] — Progetto").arg(QFileInfo(path_).fileName()));
}

void DesignFileActions::Say(const QString& text, bool problem) {
    message_->setStyleSheet(problem ? QStringLiteral("color: #b00000;") : QString());
    message_->setText(text);
}

bool DesignFileActions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DroppedDesignFile(drag->mimeData()).isEmpty()) {
            drag->acceptProposedAction();
            return true;
        }
    } else if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString path = DroppedDesignFile(drop->mimeData());
        if (!path.isEmpty()) {
            drop->acceptProposedAction();
            // Opening may ask about unsaved changes; the drag is over before that question.
            QTimer::singleShot(0, this, [this, path] { Open(path); });
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lchp
