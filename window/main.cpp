#include "window/app_icon.h"
#include "window/form1.h"
#include "window/italian_translations.h"
#include "window/show_maximised.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lc-highpass"));
    if (!lchp::InstallItalianTranslations(application)) {
        qWarning("Traduzioni italiane di Qt non trovate: menu e pulsanti standard in inglese.");
    }
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Progetto di filtri passa-alto LC."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("progetto"),
                                 QStringLiteral("Un file di progetto (.json) da aprire."),
                                 QStringLiteral("[progetto]"));
    parser.process(application);
    QApplication::setWindowIcon(lchp::AppIcon());
    lchp::Form1 form;
    lchp::ShowMaximised(form);
    // A file that cannot be opened leaves the program running, with the message in "Progetto".
    if (!parser.positionalArguments().isEmpty()) {
        form.OpenDesignFile(parser.positionalArguments().constFirst());
    }
    return QApplication::exec();
}
