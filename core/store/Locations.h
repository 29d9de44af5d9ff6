// Where the programs find their data and keep the user's files.
//
// The program folder holds DataFile/, HelpFiles/ and Images/. In the build
// tree they lie beside the executables; installed under a prefix such as /usr,
// the executables are in <prefix>/bin and the data in <prefix>/share/quarn.
//
// An installed program (data in <prefix>/share/quarn) never writes its own
// database, whoever runs it: root may write /usr/share/quarn, but the package
// owns that file, and removing the package would take the user's chemicals
// with it. Every user has a copy of their own instead,
// $XDG_DATA_HOME/quarn/dbQUARN.mdb (~/.local/share/quarn/ by default), made
// from the shipped database the first time it is needed and never overwritten
// afterwards. A build tree or a portable folder (data beside the executable)
// uses its DataFile/dbQUARN.mdb in place while that folder may be written, and
// the user's copy otherwise.
#pragma once

#include <QString>

namespace quarn {

// The folder holding the data folders for an executable in executableFolder:
// that folder itself when it holds one of them, else ../share/quarn beside it
// when that exists, else the executable's folder all the same.
QString ProgramFolder(const QString& executableFolder);

// Whether a program folder is that of an installed program: share/quarn below
// a prefix, as ProgramFolder finds it.
bool IsInstalledProgramFolder(const QString& programFolder);

// Whether the program may write into the folder. Write permission that root
// ignores still marks a folder the user wants left alone, so a folder without
// any write bit counts as read-only too (as a file does for the store).
bool IsWritableFolder(const QString& path);

// $XDG_DATA_HOME/quarn/dbQUARN.mdb, else ~/.local/share/quarn/dbQUARN.mdb;
// empty when neither names a folder (no home folder is set).
QString UserDatabasePath();

struct DatabaseLocation {
    QString path;  // the database to open
    // Empty, or, in plain words for the user, why the user's copy could not be
    // made. `path` is then the shipped database, which the store must open
    // with StoreAccess::ReadOnly (readOnly is set): it is read, never written.
    QString problem;
    bool readOnly = false;
};

// The chemical database for the program folder, making the user's copy when
// the program is installed or its folder is read-only, and the copy does not
// exist yet.
DatabaseLocation LocateDatabase(const QString& programFolder);

// Where saved results files and printed PDFs go by default: the program
// folder of a build tree or portable folder while it may be written, else (and
// always for an installed program) the user's documents folder (the home
// folder when there is none).
QString DefaultOutputFolder(const QString& programFolder);

}  // namespace quarn
