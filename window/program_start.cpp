#include "window/program_start.h"

#include "window/app_icon.h"
#include "window/italian_translations.h"
#include "window/show_maximised.h"

#include <QApplication>
#include <QCommandLineParser>

namespace lchp {

std::unique_ptr<Form1> StartProgram(QApplication& application) {
    QApplication::setApplicationName(QStringLiteral("lc-highpass"));
    if (!InstallItalianTranslations(application)) {
        qWarning("Traduzioni italiane di Qt non trovate: menu e pulsanti standard in inglese.");
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Progetto di filtri passa-alto LC."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("progetto"),
                                 QStringLiteral("Un file di progetto (.json) da aprire."),
                                 QStringLiteral("[progetto]"));
    parser.process(application);
    QApplication::setWindowIcon(AppIcon());
    auto form = std::make_unique<Form1>();
    ShowMaximised(*form);
    // A file that cannot be opened leaves the program running, with the message in "Progetto".
    if (!parser.positionalArguments().isEmpty()) {
        form->OpenDesignFile(parser.positionalArguments().constFirst());
    }
    return form;
}

} // namespace lchp
