#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace lchp {

// Asks where to write with Qt's own dialog, titled "Esporta", starting in folder at name. The
// suffix of name goes on before the dialog asks about replacing a file, so the question is about
// the file that is written (some desktops' own dialogs ask about the name as typed). write gets
// the chosen path and returns an empty text on success or the message naming the cause, which is
// shown in a warning; after a success folder is the folder written to.
void ChooseAndWriteFile(QWidget* parent, const QString& name, const QString& filter,
                        QString& folder, const std::function<QString(const QString&)>& write);

} // namespace lchp
