#include "core/store/Locations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace quarn {

namespace {

const QString kDataFolders[] = {QStringLiteral("DataFile"), QStringLiteral("HelpFiles"), QStringLiteral("Images")};

QString ShippedDatabase(const QString& programFolder) {
    return programFolder + QStringLiteral("/DataFile/dbQUARN.mdb");
}

DatabaseLocation CopyFailed(const QString& shipped, const QString& copy, const QString& why) {
    DatabaseLocation location;
    location.path = shipped;
    location.readOnly = true;
    location.problem = QStringLiteral(
                           "Your own copy of the chemical database, %1, could not be made (%2). The database "
                           "shipped with the program, %3, is used instead, for reading only: chemicals cannot be "
                           "saved or deleted.")
                           .arg(copy.isEmpty() ? QStringLiteral("in your data folder") : copy, why, shipped);
    return location;
}

}  // namespace

QString ProgramFolder(const QString& executableFolder) {
    const QDir exe(executableFolder);
    for (const QString& folder : kDataFolders) {
        if (QFileInfo(exe.filePath(folder)).isDir()) return executableFolder;
    }
    const QString installed = QDir::cleanPath(exe.absoluteFilePath(QStringLiteral("../share/quarn")));
    if (QFileInfo(installed).isDir()) return installed;
    return executableFolder;
}

bool IsInstalledProgramFolder(const QString& programFolder) {
    const QFileInfo folder(QDir::cleanPath(QDir(programFolder).absolutePath()));
    return folder.fileName() == QLatin1String("quarn") && QFileInfo(folder.path()).fileName() == QLatin1String("share");
}

bool IsWritableFolder(const QString& path) {
    const QFileInfo info(path);
    const QFileDevice::Permissions anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return info.isDir() && info.isWritable() && (info.permissions() & anyWrite);
}

QString UserDatabasePath() {
    // Without XDG_DATA_HOME the data folder is below the home folder; with no
    // home folder set, Qt would take the root folder for it ("//.local/share").
    if (!QDir::isAbsolutePath(qEnvironmentVariable("XDG_DATA_HOME")) && qEnvironmentVariable("HOME").isEmpty()) {
        return {};
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty()) return {};
    return QDir::cleanPath(data + QStringLiteral("/quarn/dbQUARN.mdb"));
}

DatabaseLocation LocateDatabase(const QString& programFolder) {
    const QString shipped = ShippedDatabase(programFolder);
    // The database lives in DataFile/; a program folder without one (a bare
    // folder a test makes) is judged by itself.
    const QString dataFile = programFolder + QStringLiteral("/DataFile");
    const QString folder = QFileInfo(dataFile).isDir() ? dataFile : programFolder;
    if (!IsInstalledProgramFolder(programFolder) && IsWritableFolder(folder)) return {shipped, {}};

    const QString copy = UserDatabasePath();
    if (copy.isEmpty()) {
        return CopyFailed(shipped, copy,
                          QStringLiteral("no home folder is set: neither HOME nor XDG_DATA_HOME names a folder"));
    }
    if (QFileInfo::exists(copy)) return {copy, {}};

    const QString copyFolder = QFileInfo(copy).absolutePath();
    if (!QDir().mkpath(copyFolder)) {
        return CopyFailed(shipped, copy, QStringLiteral("the folder %1 could not be created").arg(copyFolder));
    }
    // Copied under a name of its own and renamed into place, so that no half
    // copy is ever taken for the database; a rename never replaces a file, so a
    // copy another start of the program made meanwhile is kept.
    const QString partial = QStringLiteral("%1.partial-%2").arg(copy).arg(QCoreApplication::applicationPid());
    QFile::remove(partial);
    QFile source(shipped);
    if (!source.copy(partial)) {
        const QString why =
            source.exists() ? source.errorString() : QStringLiteral("the file %1 was not found").arg(shipped);
        QFile::remove(partial);
        return CopyFailed(shipped, copy, why);
    }
    // The shipped file may carry no write bits; the user's copy must be writable.
    QFile::setPermissions(
        partial, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    if (!QFile::rename(partial, copy)) {
        QFile::remove(partial);
        if (QFileInfo::exists(copy)) return {copy, {}};
        return CopyFailed(shipped, copy, QStringLiteral("it could not be renamed into place"));
    }
    return {copy, {}};
}

QString DefaultOutputFolder(const QString& programFolder) {
    if (!IsInstalledProgramFolder(programFolder) && IsWritableFolder(programFolder)) return programFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

}  // namespace quarn
