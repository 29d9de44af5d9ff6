#include "core/results/FileInFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace quarn {

namespace {

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

FileInFolderOutcome Failed(int error, bool naming = false) {
    if (error == 0) error = EIO;
    return {error, naming, std::strerror(error)};
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, at, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        at += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

FileInFolderOutcome WriteFileInFolder(const std::string& dir, const std::string& name, const std::string& bytes) {
    // The folder itself is the user's choice, a link or not; only names
    // inside it are never followed.
    Descriptor folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0) return Failed(errno);

    // A short name of our own, so that a name near the file system's limit
    // still leaves room for it; O_EXCL refuses anything already there, a
    // dangling link included.
    std::random_device entropy;
    std::string temporary;
    Descriptor file;
    for (int attempt = 0; file.fd < 0; ++attempt) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, ".quarn-%08x.tmp", static_cast<unsigned>(entropy()));
        temporary = buffer;
        file.fd = ::openat(folder.fd, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file.fd < 0 && (errno != EEXIST || attempt == 100)) return Failed(errno);
    }
    const auto discard = [&](int error, bool naming = false) {
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        return Failed(error, naming);
    };
    // A full disk shows as a short write, or only when the data reaches the
    // disk: both before the rename, so that nothing incomplete takes the name.
    if (!WriteAll(file.fd, bytes) || ::fsync(file.fd) != 0) return discard(errno);
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (closed != 0 && errno != EINTR) return discard(errno);
    if (::renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) != 0) return discard(errno, true);
    return {};
}

}  // namespace quarn
