// The Qt side of the results file: the user's date and time texts, and the
// save that leaves an earlier file whole when it fails. Kept apart from the
// file's text so that a build without Qt (the web page's) writes the same
// bytes from ResultsFile.cpp alone.
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QString>

#include "core/results/ResultsFile.h"

namespace quarn {

void StampDateTime(ResultsFileInfo& info, const QDateTime& when, const QLocale& locale) {
    info.DateText = locale.toString(when.date(), QLocale::ShortFormat).toStdString();
    info.TimeText = locale.toString(when.time(), QLocale::LongFormat).toStdString();
}

void StampDateTime(ResultsFileInfo& info) { StampDateTime(info, QDateTime::currentDateTime(), QLocale::system()); }

std::string WriteFileAtomically(const std::string& path, const std::string& bytes) {
    // QSaveFile writes beside the target and renames only on commit; it
    // refuses to write in place when it cannot make its temporary file.
    // Unbuffered, so that a short write (a full disk) shows at once and the
    // next attempt names its cause, instead of vanishing in a late flush.
    QSaveFile file(QFile::decodeName(path.c_str()));
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return file.errorString().toStdString();
    const char* at = bytes.data();
    qint64 left = qint64(bytes.size());
    while (left > 0) {
        const qint64 written = file.write(at, left);
        if (written <= 0) {
            std::string why = file.errorString().toStdString();
            file.cancelWriting();
            return why.empty() ? std::string("the file could not be written") : why;
        }
        at += written;
        left -= written;
    }
    if (!file.commit()) {
        const std::string why = file.errorString().toStdString();
        return why.empty() ? std::string("the file could not be written") : why;
    }
    return {};
}

}  // namespace quarn
