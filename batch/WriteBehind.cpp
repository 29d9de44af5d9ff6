#include "batch/WriteBehind.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quarn::batch {

WriteBehind::WriteBehind(int fd, std::int64_t stretchBytes) : stretch_(stretchBytes) {
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    if (at < 0) return;
    fd_ = fd;
    start_ = at;
}

int WriteBehind::Written() {
    if (fd_ < 0) return 0;
    const off_t at = ::lseek(fd_, 0, SEEK_CUR);
    if (at < 0) {
        fd_ = -1;
        return 0;
    }
    if (at - start_ < stretch_) return 0;
    // A file system that cannot do this is written as any other file; an
    // input or output error means data that was written is not on the disk.
    auto giveUp = [&] {
        const int why = errno;
        fd_ = -1;
        return why == EIO ? EIO : 0;
    };
    if (::sync_file_range(fd_, start_, at - start_, SYNC_FILE_RANGE_WRITE) != 0) return giveUp();
    if (older_ >= 0) {
        const off_t length = previous_ - older_;
        if (::sync_file_range(fd_, older_, length,
                              SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            return giveUp();
        }
        ::posix_fadvise(fd_, older_, length, POSIX_FADV_DONTNEED);
    }
    older_ = previous_;
    previous_ = start_;
    start_ = at;
    return 0;
}

}  // namespace quarn::batch
