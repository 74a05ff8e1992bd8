#include "window/app_icon.h"
#include "window/form1.h"
#include "window/italian_translations.h"
#include "window/show_maximised.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lc-highpass"));
    if (!lchp::InstallItalianTranslations(application)) {
        qWarning("Traduzioni italiane di Qt non trovate: menu e pulsanti standard in inglese.");
    }
    QApplication::setWindowIcon(lchp::AppIcon());
    lchp::Form1 form;
    lchp::ShowMaximised(form);
    return QApplication::exec();
}
