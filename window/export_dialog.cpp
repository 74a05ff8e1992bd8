#include "window/export_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace lchp {

void ChooseAndWriteFile(QWidget* parent, const QString& name, const QString& filter,
                        QString& folder, const std::function<QString(const QString&)>& write) {
    QFileDialog dialog(parent, QStringLiteral("Esporta"), folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QFileInfo(name).suffix());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString path = dialog.selectedFiles().constFirst();
    const QString failure = write(path);
    if (failure.isEmpty()) {
        folder = QFileInfo(path).absolutePath();
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Esporta"), failure,
                                QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace lchp
