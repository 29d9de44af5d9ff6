#include "core/results/PdfFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quarn {
namespace {

std::string Why(const QString& reason) {
    return reason.isEmpty() ? std::string("the file could not be written") : reason.toStdString();
}

// Why a document did not reach the disk whole, when the disk is full: the
// writer never hears of the failed write, so the disk is asked directly
// whether it can take any more of the file (the file is thrown away in any
// case). Empty when the disk has room, and the fault lies elsewhere.
std::string FullDisk(int fd, off_t size) {
    const int error = ::posix_fallocate(fd, size, 64 * 1024);
    if (error == ENOSPC || error == EDQUOT) {
        return std::string(std::strerror(error)) + ": the disk that holds the file is full";
    }
    return {};
}

// Whether the document reached the disk whole: everything the writer handed
// over is in the file, the file ends with the end mark, and the disk has it.
std::string CheckWritten(QSaveFile& file) {
    if (!file.flush() || file.error() != QFileDevice::NoError) return Why(file.errorString());
    const int fd = file.handle();
    // The writing is done, so moving to the end to learn the size is safe.
    const off_t size = fd < 0 ? off_t(-1) : ::lseek(fd, 0, SEEK_END);
    if (size < 0) return std::strerror(errno);
    const qint64 handed = file.pos();
    if (qint64(size) != handed) {
        if (std::string full = FullDisk(fd, size); !full.empty()) return full;
        return "only " + std::to_string(qint64(size)) + " of " + std::to_string(handed) +
               " bytes reached the disk (is it full?)";
    }
    // The end mark, give or take the line end after it.
    char tail[16] = {};
    const qint64 want = std::min<qint64>(handed, qint64(sizeof tail));
    if (want <= 0 || ::pread(fd, tail, size_t(want), off_t(handed - want)) != want)
        return "the file could not be read back to check it";
    if (!QByteArray(tail, int(want)).trimmed().endsWith("%%EOF")) {
        if (std::string full = FullDisk(fd, size); !full.empty()) return full;
        return "the document was not finished (the file has no end mark)";
    }
    if (::fsync(fd) != 0) return std::strerror(errno);
    return {};
}

}  // namespace

std::string WritePdfFile(const QString& path, const PdfPainter& paint) {
    // No writing in place: without its temporary file nothing is written.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return Why(file.errorString());
    std::string failure;
    {
        QPdfWriter writer(&file);
        failure = paint(writer);
    }
    if (failure.empty()) failure = CheckWritten(file);
    if (!failure.empty()) {
        // The temporary file goes with the QSaveFile; the earlier file stays.
        file.cancelWriting();
        return failure;
    }
    if (!file.commit()) return Why(file.errorString());
    return {};
}

}  // namespace quarn
