#pragma once

class QCoreApplication;

namespace lchp {

// Makes Qt's own texts Italian whatever the desktop's language, since the program speaks Italian
// throughout: the standard menus of the text boxes, dialog buttons and key names (shown in
// shortcuts). Loads Qt's Italian translations from the translations folder of the Qt
// installation. False when they are not installed: Qt's texts then stay in English.
bool InstallItalianTranslations(QCoreApplication& application);

} // namespace lchp
