// The one save dialog of every file the program writes: Qt's own dialog (the
// same on every desktop and in the tests), a replaced file confirmed first,
// and a name in a folder that does not exist refused while the dialog is
// still open, so the user picks another place instead of learning of it from
// a failed write. It starts in the user's documents folder (pictures in the
// pictures folder), never in the folder the program runs from.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace quarn {

struct SaveRequest {
    QString title;              // the dialog's title
    QString objectName;         // the dialog's objectName ("CommonDialog" when empty)
    QStringList filters;        // "CSV (*.csv)"; the first is chosen at the start
    QStringList suffixes;       // the extension of each filter, added to a name typed without one
    QString baseName;           // the name proposed, without its extension (cut to a length every file system takes)
    QString folder;             // where the dialog starts; when empty or missing, StartFolder(picture)
    bool picture = false;       // a picture: the pictures folder first
    bool proposeSuffix = true;  // the proposed name shows the first extension
};

// The folder a save dialog starts in: the user's documents folder (for a
// picture the pictures folder first), else the home folder, whichever
// exists first.
QString StartFolder(bool picture);

// Opens the dialog; returns the chosen path, or an empty text when the user
// cancelled. The index of the filter chosen goes to *filter when given.
QString AskSaveFileName(QWidget* parent, const SaveRequest& request, int* filter = nullptr);

}  // namespace quarn
