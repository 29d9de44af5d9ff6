#include "gui/widgets/CsvSaveDialog.h"

#include <QFileDialog>
#include <QLineEdit>

#include "core/store/Locations.h"
#include "gui/widgets/FileNames.h"

namespace quarn {

QString AskCsvFileName(QWidget* parent, const QString& title, const QString& programFolder, const QString& baseName,
                       bool offerWorkbook) {
    QFileDialog dialog(parent, title, DefaultOutputFolder(programFolder));
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString csv = QStringLiteral("CSV (*.csv)");
    const QString workbook = QStringLiteral("Excel workbook (*.xlsx)");
    dialog.setNameFilters(offerWorkbook ? QStringList{csv, workbook} : QStringList{csv});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.selectFile(CutFileBaseName(baseName) + QStringLiteral(".csv"));
    if (offerWorkbook) {
        // The name proposed takes the extension of the type chosen.
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, workbook](const QString& filter) {
            const QString suffix = filter == workbook ? QStringLiteral("xlsx") : QStringLiteral("csv");
            dialog.setDefaultSuffix(suffix);
            auto* nameBox = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (nameBox == nullptr) return;
            QString name = nameBox->text();
            if (name.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive) ||
                name.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
                name = name.left(name.lastIndexOf(QLatin1Char('.')));
            }
            nameBox->setText(name + QLatin1Char('.') + suffix);
        });
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace quarn
