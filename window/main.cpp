#include "window/program_start.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const auto form = lchp::StartProgram(application);
    return QApplication::exec();
}
