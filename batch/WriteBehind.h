// Write-behind for a long stream of results going into a regular file.
//
// Left to itself, the kernel keeps every byte written in its page cache until
// memory runs short, and a run writing gigabytes spends most of its time in
// the kernel finding fresh pages for it (on a virtual machine, pages the host
// has to supply one by one). Instead, each stretch of the file is handed to
// the disk as soon as it is complete, and the stretch two before it, on the
// disk by then unless the disk is slower than the run, is let go from the
// cache: the same few pages carry the whole run, and a fast producer waits
// for a slow disk instead of filling memory.
#pragma once

#include <sys/types.h>

#include <cstdint>

namespace quarn::batch {

class WriteBehind {
public:
    static constexpr std::int64_t kStretchBytes = 32 << 20;

    // Does nothing unless fd is a regular file.
    explicit WriteBehind(int fd, std::int64_t stretchBytes = kStretchBytes);

    // To be called after data has reached the file (not a stdio buffer).
    // Returns 0, or the errno of a failure that lost written data.
    int Written();

private:
    int fd_ = -1;  // -1: nothing to do
    std::int64_t stretch_;
    off_t start_ = 0;      // where the stretch being written began
    off_t previous_ = -1;  // where the stretch last handed to the disk began, if any
    off_t older_ = -1;     // where the one before began: it is let go once on the disk
};

}  // namespace quarn::batch
