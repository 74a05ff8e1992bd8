#include "window/italian_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lchp {

namespace {

// Qt's Italian file keeps "Shift" in key names, while Italian keyboards and programs say
// "Maiusc". Every other text is left to Qt's file.
class KeyNameTranslator final : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        if (qstrcmp(context, "QShortcut") == 0 && qstrcmp(sourceText, "Shift") == 0) {
            return QStringLiteral("Maiusc");
        }
        return {};
    }
};

} // namespace

bool InstallItalianTranslations(QCoreApplication& application) {
    auto* qtTexts = new QTranslator(&application);
    if (!qtTexts->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete qtTexts;
        return false;
    }
    QCoreApplication::installTranslator(qtTexts);
    // Installed last, so asked first.
    QCoreApplication::installTranslator(new KeyNameTranslator(&application));
    return true;
}

} // namespace lchp
