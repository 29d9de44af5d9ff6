#include "gui/widgets/CsvSaveDialog.h"

#include <QFileDialog>

#include "core/store/Locations.h"
#include "gui/widgets/FileNames.h"

namespace quarn {

QString AskCsvFileName(QWidget* parent, const QString& title, const QString& programFolder, const QString& baseName) {
    QFileDialog dialog(parent, title, DefaultOutputFolder(programFolder));
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(CutFileBaseName(baseName) + QStringLiteral(".csv"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace quarn
