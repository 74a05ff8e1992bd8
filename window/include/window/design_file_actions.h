#pragma once

#include "analysis/file_write.h"

#include <QKeySequence>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QEvent;
class QLabel;
class QMenu;
class QPushButton;

namespace lchp {

class DesignWindow;

// The design files of "Progetto": "Apri…" (Ctrl+O), "Salva" (Ctrl+S), "Salva con nome…"
// (Ctrl+Shift+S) and "File recenti" behind a "File" button, a file dropped on the window, and a
// message line beside the button. The window's title names the file and marks unsaved changes;
// a file that cannot be read or written leaves the design as it was and says why.
class DesignFileActions final : public QObject {
    Q_OBJECT

public:
    explicit DesignFileActions(DesignWindow* window);

    // The "File" button with the menu, and the message line, for the window's layout.
    QPushButton* Button() const { return button_; }
    QLabel* MessageLine() const { return message_; }

    // Opens the design file at path into the window, first asking whether to save unsaved
    // changes. True when the design was loaded; otherwise the message line says why (a file that
    // cannot be read or is no design, the reader's sentence naming the field) and the window
    // keeps its design, or the user chose to keep it.
    bool Open(const QString& path);

    // Writes the window's design to path whole or not at all; true on success. Otherwise the
    // message line names the cause and the file at path is as it was. write moves the bytes
    // (a test puts in one that fails part-way).
    bool SaveTo(const QString& path, const WriteCall& write = SystemWrite());

    // True when closing the program loses nothing unsaved: there are no changes, or the user
    // saved them or chose to drop them when asked.
    bool MayClose();

    // The file the design was last opened from or saved to; empty for a new design.
    QString Path() const { return path_; }

    // The most recent files first, at most kMaxRecentFiles, from the user's settings.
    static QStringList RecentFiles();
    static constexpr int kMaxRecentFiles = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* AddAction(const QString& text, const QKeySequence& keys, const char* name);
    void ChooseAndOpen();
    void Save();
    void SaveAs();
    void FillRecentMenu();
    void OpenRecent(const QString& path);
    // True when nothing unsaved would be lost: no changes, or, asked question, the user saved
    // them or chose to drop them.
    bool MayLose(const QString& question);
    void Remember(const QString& path);
    void Forget(const QString& path);
    // The saved form of the design now shown without its computed figures, for telling unsaved
    // changes; empty while there is no design to save.
    QString CurrentText() const;
    void UpdateTitle();
    void Say(const QString& text, bool problem);

    DesignWindow* window_;
    QPushButton* button_;
    QLabel* message_;
    QMenu* recent_ = nullptr;
    QString path_;
    QString savedText_;
};

} // namespace lchp
