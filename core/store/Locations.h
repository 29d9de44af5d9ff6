// Where the programs find their data and keep the user's files.
//
// The program folder holds DataFile/, HelpFiles/ and Images/. In the build
// tree they lie beside the executables; installed under a prefix such as /usr,
// the executables are in <prefix>/bin and the data in <prefix>/share/quarn.
//
// The chemical database is the program folder's DataFile/dbQUARN.mdb while
// that folder may be written (the build tree, an install of one's own).
// Otherwise every user has a copy of their own, $XDG_DATA_HOME/quarn/dbQUARN.mdb
// (~/.local/share/quarn/ by default), made from the shipped database the first
// time it is needed and never overwritten afterwards.
#pragma once

#include <QString>

namespace quarn {

// The folder holding the data folders for an executable in executableFolder:
// that folder itself when it holds one of them, else ../share/quarn beside it
// when that exists, else the executable's folder all the same.
QString ProgramFolder(const QString& executableFolder);

// Whether the program may write into the folder. Write permission that root
// ignores still marks a folder the user wants left alone, so a folder without
// any write bit counts as read-only too (as a file does for the store).
bool IsWritableFolder(const QString& path);

// $XDG_DATA_HOME/quarn/dbQUARN.mdb; empty when the system names no data folder.
QString UserDatabasePath();

struct DatabaseLocation {
    QString path;  // the database to open
    // Empty, or, in plain words for the user, why the user's copy could not be
    // made. `path` is then the shipped database, in its read-only folder, which
    // the store opens for reading only and refuses to write.
    QString problem;
};

// The chemical database for the program folder, making the user's copy when
// the folder is read-only and the copy does not exist yet.
DatabaseLocation LocateDatabase(const QString& programFolder);

// Where saved results files and printed PDFs go by default: the program
// folder while it may be written, else the user's documents folder (the home
// folder when there is none).
QString DefaultOutputFolder(const QString& programFolder);

}  // namespace quarn
