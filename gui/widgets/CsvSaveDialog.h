// The save dialog of the windows that write a CSV file of their own data:
// Qt's own dialog (the same on every desktop and in the tests), the one
// filter "CSV (*.csv)", the default extension csv, replacing an existing file
// confirmed first.
#pragma once

#include <QString>

class QWidget;

namespace quarn {

// Opens in the program folder while it may be written, else in the user's
// documents folder, proposing baseName (cut to a length every file system
// takes) with ".csv". Returns the chosen path, or an empty text when the
// user cancelled. With offerWorkbook the dialog also offers "Excel workbook
// (*.xlsx)"; the path chosen then ends in .xlsx.
QString AskCsvFileName(QWidget* parent, const QString& title, const QString& programFolder, const QString& baseName,
                       bool offerWorkbook = false);

}  // namespace quarn
