#include "window/windows_module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMessageBox>

namespace lchp {

namespace {

struct Loading {
    bool tried = false;
    WindowsModule* windows = nullptr;
    QString error;
};

Loading& State() {
    static Loading loading;
    return loading;
}

QString ModuleFile() {
    return QStringLiteral(LCHP_WINDOWS_MODULE_FILE);
}

} // namespace

void SetLinkedWindows(WindowsModule* windows) {
    State() = {true, windows, {}};
}

WindowsModule* LoadWindowsModule(const QStringList& directories, QString* error) {
    for (const QString& directory : directories) {
        const QString path = QDir(directory).absoluteFilePath(ModuleFile());
        if (!QFileInfo::exists(path)) {
            continue;
        }
        // Never unloaded: its windows live as long as the program.
        QLibrary library(path);
        using Entry = WindowsModule* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve("lchp_windows_module"));
        WindowsModule* windows = entry != nullptr ? entry() : nullptr;
        if (windows == nullptr) {
            *error = QStringLiteral("Il modulo delle finestre %1 non si carica: %2.")
                         .arg(QDir::toNativeSeparators(path), library.errorString());
        }
        return windows;
    }
    QStringList searched;
    for (const QString& directory : directories) {
        searched.append(QDir::toNativeSeparators(QDir(directory).absolutePath()));
    }
    *error = QStringLiteral("Il modulo delle finestre %1 non è in %2.")
                 .arg(ModuleFile(), searched.join(QStringLiteral(" né in ")));
    return nullptr;
}

void SayCannotOpen(QWidget* parent, const QString& title, const QString& error) {
    auto* message = new QMessageBox(QMessageBox::Warning, title,
                                    QStringLiteral("Impossibile aprire «%1». %2").arg(title, error),
                                    QMessageBox::Ok, parent);
    message->setObjectName(QStringLiteral("CannotOpen"));
    message->setAttribute(Qt::WA_DeleteOnClose);
    message->open();
}

WindowsModule* Windows(QString* error) {
    Loading& loading = State();
    if (!loading.tried) {
        loading.tried = true;
        // Where the program is installed, then beside it, as in the build tree.
        const QString programDir = QCoreApplication::applicationDirPath();
        loading.windows = LoadWindowsModule(
            {QDir(programDir).filePath(QStringLiteral(LCHP_WINDOWS_MODULE_DIR_FROM_PROGRAM)),
             programDir},
            &loading.error);
    }
    if (loading.windows == nullptr && error != nullptr) {
        *error = loading.error;
    }
    return loading.windows;
}

} // namespace lchp
