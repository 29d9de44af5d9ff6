/*
 * Asks where to save the results and writes them as an Excel workbook or as CSV text. The path's
 * extension alone picks the format, whichever filter was chosen in the dialog. Both branches take
 * the identifier and comments from the session and the results from the model, and report through
 * one failure text, which is empty on success.
 */
#include "gui/output/SaveToFile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "core/environment/Temperature.h"
#include "core/results/ResultsFile.h"
#include "core/store/Locations.h"
#include "core/workbook/ResultsWorkbook.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FileNames.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/SaveFileDialog.h"

namespace quarn {
namespace {

const QString kTitle = QStringLiteral("Save Simulation Data");
const QString kCsvFilter = QStringLiteral("QUARN results (*.csv)");
const QString kWorkbookFilter = QStringLiteral("Excel workbook (*.xlsx)");

}  // namespace

QString AskResultsFileName(QWidget* parent, const QString& /*folder*/, int saveCount) {
    // The program's one save dialog: in the documents folder, never the
    // folder the program runs from.
    SaveRequest request;
    request.title = kTitle;
    // The results file stays the default; a workbook is the other choice,
    // and a name typed without an extension takes that of the type chosen.
    request.filters = {kCsvFilter, kWorkbookFilter};
    // Matched to the filters by position, so the two lists must keep the same order.
    request.suffixes = {QStringLiteral("csv"), QStringLiteral("xlsx")};
    // A count of 1 proposes "Sim1".
    request.baseName = QStringLiteral("Sim") + QString::number(saveCount);
    request.proposeSuffix = false;
    return AskSaveFileName(parent, request);
}

bool SaveFile(QWidget* parent, const AppState& state, const QString& path) {
    std::string failure;
    // Set only by the CSV branch, so a workbook never brings up the note about replaced
    // characters.
    bool replaced = false;
    // Any case of ".xlsx" counts; every other ending, or none, gives CSV text.
    if (path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        // A workbook holds any character, so nothing is replaced.
        BusyCursor busy;
        // Used only to obtain the date and time texts, so both formats carry the same form of
        // stamp.
        ResultsFileInfo stamp;
        StampDateTime(stamp);
        ResultsWorkbookInfo info;
        info.Date = stamp.DateText;
        info.Time = stamp.TimeText;
        info.SimID = state.Session.SimID.toStdString();
        info.Comments = state.Session.Comments.toStdString();
        info.TemperatureC = state.EnvironmentInUse.Temperature_C;
        info.HalfLifeRule = HalfLifeTemperatureRuleName(state.EnvironmentInUse.HalfLifeRule);
        failure = WriteResultsWorkbook(QFile::encodeName(path).toStdString(), state.model, info);
    } else {
        // Limited to this branch, so the busy pointer is released before a message box opens.
        BusyCursor busy;
        ResultsFileInfo info;
        info.SimID = state.Session.SimID.toStdString();
        info.Comments = state.Session.Comments.toStdString();
        // Without a chemical as given, the field keeps its default value.
        if (state.ChemicalAsGiven) info.DataTempAsGivenC = state.ChemicalAsGiven->DataTempC;
        StampDateTime(info);
        // The whole text is built in memory first, so the file is not touched until the content is
        // complete.
        const std::string bytes = ResultsFileText(state.model, info, &replaced);
        failure = WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    }
    // The message tells the user that an earlier file is unchanged, so either writer may replace
    // the target only once its new content is fully written.
    if (!failure.empty()) {
        ShowMessage(parent,
                    QStringLiteral("The results could not be saved to\r\n") + path + QStringLiteral("\r\n\r\n") +
                        QString::fromStdString(failure) +
                        QStringLiteral("\r\n\r\nAny earlier file of that name is unchanged."),
                    kTitle, StyleWarning);
        return false;
    }
    // Lost characters do not make the save fail: the file is written, the user is told, and the
    // result is still true.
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
