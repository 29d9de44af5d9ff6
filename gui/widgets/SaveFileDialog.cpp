/*
 * Runs the program's save dialog and returns the path the user settled on. AskSaveFileName turns a
 * SaveRequest into a start folder, filters, a default suffix and a proposed name, then waits in
 * exec(). CheckedSaveDialog steps in when the user accepts, so a name in a missing folder never
 * ends that wait.
 */
#include "gui/widgets/SaveFileDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"

namespace quarn {
namespace {

class CheckedSaveDialog : public QFileDialog {
public:
    CheckedSaveDialog(QWidget* parent, const QString& title, const QString& folder)
        : QFileDialog(parent, title, folder), title_(title) {}

    // Qt calls this when the user confirms a name. Returning without calling the base class leaves
    // the dialog open with the name still typed; only the base call goes on to the overwrite
    // question and closes it.
    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo file(chosen.first());
            // A folder typed as the name is opened by the dialog itself.
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                ShowMessage(this,
                            QStringLiteral("The folder\r\n") + QDir::toNativeSeparators(file.absolutePath()) +
                                QStringLiteral("\r\ndoes not exist. Choose a folder that exists."),
                            title_, StyleWarning);
                return;
            }
        }
        QFileDialog::accept();
    }

private:
    QString title_;
};

}  // namespace

// The picture flag only puts one more candidate in front: when the pictures folder is missing, the
// documents folder is still tried before the home folder.
QString StartFolder(bool picture) {
    QList<QStandardPaths::StandardLocation> places;
    if (picture) places.append(QStandardPaths::PicturesLocation);
    places.append(QStandardPaths::DocumentsLocation);
    for (const QStandardPaths::StandardLocation where : places) {
        const QString folder = QStandardPaths::writableLocation(where);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
    return QDir::homePath();
}

QString AskSaveFileName(QWidget* parent, const SaveRequest& request, int* filter) {
    const QString folder =
        !request.folder.isEmpty() && QFileInfo(request.folder).isDir() ? request.folder : StartFolder(request.picture);
    CheckedSaveDialog dialog(parent, request.title, folder);
    dialog.setObjectName(request.objectName.isEmpty() ? QStringLiteral("CommonDialog") : request.objectName);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(request.filters);
    // Filters and suffixes are paired by position. With two filters and the single suffix "csv",
    // the second filter has index 1, which is not below 1, so it gives an empty text and no
    // extension is added.
    const auto suffixOf = [&request](const QString& chosen) {
        const qsizetype i = request.filters.indexOf(chosen);
        return i >= 0 && i < request.suffixes.size() ? request.suffixes.at(i) : QString();
    };
    if (!request.filters.isEmpty()) dialog.selectNameFilter(request.filters.first());
    // The first suffix is set by hand, because the handler that follows later filter changes is
    // connected only after this.
    dialog.setDefaultSuffix(request.filters.isEmpty() ? QString() : suffixOf(request.filters.first()));
    // A name typed without an extension takes the one of the type chosen.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
    const QString first = request.suffixes.isEmpty() || !request.proposeSuffix ? QString() : request.suffixes.first();
    if (!request.baseName.isEmpty())
        dialog.selectFile(CutFileBaseName(request.baseName) + (first.isEmpty() ? QString() : QLatin1Char('.') + first));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Written only on acceptance, so a cancelled dialog leaves the caller's value alone. The index
    // is -1 when the dialog's filter is not in the request's list.
    if (filter) *filter = int(request.filters.indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().first();
}

}  // namespace quarn
