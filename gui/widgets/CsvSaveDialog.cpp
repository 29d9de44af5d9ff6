/*
 * Fills a request for the program's shared save dialog and hands back its answer unchanged.
 */
#include "gui/widgets/CsvSaveDialog.h"

#include "gui/widgets/SaveFileDialog.h"

namespace quarn {

QString AskCsvFileName(QWidget* parent, const QString& title, const QString& baseName, bool offerWorkbook) {
    SaveRequest request;
    request.title = title;
    request.filters = {QStringLiteral("CSV (*.csv)")};
    request.suffixes = {QStringLiteral("csv")};
    // Filters and suffixes grow together, so one position in both lists describes one file type.
    if (offerWorkbook) {
        request.filters.append(QStringLiteral("Excel workbook (*.xlsx)"));
        request.suffixes.append(QStringLiteral("xlsx"));
    }
    request.baseName = baseName;
    return AskSaveFileName(parent, request);
}

}  // namespace quarn
