// The save dialog of the windows that write a CSV file of their own data:
// the program's one save dialog (SaveFileDialog) with the one filter
// "CSV (*.csv)" and the default extension csv.
#pragma once

#include <QString>

class QWidget;

namespace quarn {

// Opens in the user's documents folder, proposing baseName (cut to a length
// every file system takes) with ".csv". Returns the chosen path, or an empty
// text when the user cancelled. With offerWorkbook the dialog also offers
// "Excel workbook (*.xlsx)"; the path chosen then ends in .xlsx.
QString AskCsvFileName(QWidget* parent, const QString& title, const QString& baseName, bool offerWorkbook = false);

}  // namespace quarn
