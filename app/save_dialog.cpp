#include "app/save_dialog.h"

#include <QFileDialog>
#include <QStringList>

QFileDialog* CreateSaveDialog(QWidget* parent) {
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("SaveDialog1"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    // The entries show their names only, as "Bitmap (bmp)" and
    // "metafile(wmf)"; the last bracket of each holds its pattern.
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(
        {QStringLiteral("Bitmap (bmp) (*.bmp)"), QStringLiteral("metafile(wmf) (*.wmf)")});
    dialog->setDefaultSuffix(QStringLiteral("bmp"));
    return dialog;
}

std::optional<QString> ExecuteSaveDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    // Offered again next time: the folder and the name as chosen, whatever
    // the user typed to get there.
    dialog.selectFile(chosen.front());
    return chosen.front();
}
