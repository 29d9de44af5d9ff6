#include "gui/output/SaveToFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "core/results/ResultsFile.h"
#include "core/store/Locations.h"
#include "core/workbook/ResultsWorkbook.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"

namespace quarn {
namespace {

const QString kTitle = QStringLiteral("Save Simulation Data");
const QString kCsvFilter = QStringLiteral("QUARN results (*.csv)");
const QString kWorkbookFilter = QStringLiteral("Excel workbook (*.xlsx)");

// Qt's save dialog takes a name in a folder that does not exist, and the
// write then fails after the dialog is gone. This one says so while it is
// still open, and the user picks another place.
class ResultsFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo file(chosen.first());
            // A folder typed as the name is opened by the dialog itself.
            if (!file.isDir() && !QFileInfo(file.absolutePath()).isDir()) {
                ShowMessage(this,
                            QStringLiteral("The folder\r\n") + QDir::toNativeSeparators(file.absolutePath()) +
                                QStringLiteral("\r\ndoes not exist. Choose a folder that exists."),
                            kTitle, StyleWarning);
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString AskResultsFileName(QWidget* parent, const QString& folder, int saveCount) {
    ResultsFileDialog dialog(parent, kTitle, DefaultOutputFolder(folder));
    dialog.setObjectName(QStringLiteral("CommonDialog"));
    // Qt's own dialog, the same on every desktop and in the tests.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The results file stays the default; a workbook is the other choice,
    // and the name given takes the extension of the type chosen.
    dialog.setNameFilters({kCsvFilter, kWorkbookFilter});
    dialog.selectNameFilter(kCsvFilter);
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter == kWorkbookFilter ? QStringLiteral("xlsx") : QStringLiteral("csv"));
    });
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(CutFileBaseName(QStringLiteral("Sim") + QString::number(saveCount)));
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.first();
}

bool SaveFile(QWidget* parent, const AppState& state, const QString& path) {
    std::string failure;
    bool replaced = false;
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        // A workbook holds any character, so nothing is replaced.
        BusyCursor busy;
        ResultsFileInfo stamp;
        StampDateTime(stamp);
        ResultsWorkbookInfo info;
        info.Date = stamp.DateText;
        info.Time = stamp.TimeText;
        info.SimID = state.Session.SimID.toStdString();
        info.Comments = state.Session.Comments.toStdString();
        failure = WriteResultsWorkbook(QFile::encodeName(path).toStdString(), state.model, info);
    } else {
        BusyCursor busy;
        ResultsFileInfo info;
        info.SimID = state.Session.SimID.toStdString();
        info.Comments = state.Session.Comments.toStdString();
        StampDateTime(info);
        const std::string bytes = ResultsFileText(state.model, info, &replaced);
        failure = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    }
    if (!failure.empty()) {
        ShowMessage(parent,
                    QStringLiteral("The results could not be saved to\r\n") + path + QStringLiteral("\r\n\r\n") +
                        QString::fromStdString(failure) +
                        QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
                    kTitle, StyleWarning);
        return false;
    }
    if (replaced) {
        ShowMessage(parent,
                    QStringLiteral("The results were saved, but some characters of the chemical name, the "
                                   "simulation ID or the comments cannot be written in the file's character set "
                                   "(Windows-1252); each was written as \"?\"."),
                    kTitle, StyleInfo);
    }
    return true;
}

}  // namespace quarn
