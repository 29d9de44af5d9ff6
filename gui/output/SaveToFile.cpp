#include "gui/output/SaveToFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "core/results/ResultsFile.h"
#include "core/store/Locations.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SaveFileDialog.h"

namespace quarn {
namespace {

const QString kTitle = QStringLiteral("Save Simulation Data");

}  // namespace

QString AskResultsFileName(QWidget* parent, const QString& /*folder*/, int saveCount) {
    // The program's one save dialog: in the documents folder, never the
    // folder the program runs from.
    SaveRequest request;
    request.title = kTitle;
    request.filters = {QStringLiteral("CSV (*.csv)")};
    request.suffixes = {QStringLiteral("csv")};
    request.baseName = QStringLiteral("Sim") + QString::number(saveCount);
    request.proposeSuffix = false;
    return AskSaveFileName(parent, request);
}

bool SaveFile(QWidget* parent, const AppState& state, const QString& path) {
    std::string failure;
    bool replaced = false;
    {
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
