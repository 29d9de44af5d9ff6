// Save To File: the save dialog and the writing of the results file for the
// main window's "&Save To File" button. The file itself comes from
// core/results, so quarn-batch writes the same bytes.
#pragma once

#include <QString>

class QWidget;

namespace quarn {

struct AppState;

// Asks where to save: a save dialog titled "Save Simulation Data" with the
// filters "QUARN results (*.csv)" (chosen at first) and "Excel workbook
// (*.xlsx)", the default extension that of the filter chosen, the given folder and
// the name "Sim" + saveCount; replacing an existing file is confirmed first,
// and a name in a folder that does not exist is refused with the dialog still
// open.
// The dialog opens in `folder` (the program folder) while it may be written,
// else in the user's documents folder (DefaultOutputFolder).
// Returns the chosen path, or an empty text when the user cancelled.
QString AskResultsFileName(QWidget* parent, const QString& folder, int saveCount);

// Writes the results file of the last Compute to path, as a whole or not at
// all; a path ending in .xlsx gets the workbook of the same results instead. A failure is told to the user in a message
// box and gives false; so is, once, a text whose characters the file's code page cannot hold (the file is then written
// with '?' in their place, and the result is true).
bool SaveFile(QWidget* parent, const AppState& state, const QString& path);

}  // namespace quarn
