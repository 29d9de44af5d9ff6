// The progress line of a long run: rows done, rows per second and, when the
// input's size is known, the time left. Shown on standard error only while
// that is a terminal and the run has lasted a second; erased at the end.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace quarn::batch {

class Progress {
public:
    // totalBytes: the input's size, 0 when unknown.
    Progress(std::FILE* err, std::uint64_t totalBytes);

    // After each batch written: rows written so far and input bytes read.
    void Update(long rows, std::uint64_t bytesRead);

    // Erases the line, if one is shown (before a message, and at the end).
    void Clear();

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* err_;
    bool enabled_;
    std::uint64_t totalBytes_;
    Clock::time_point start_;
    Clock::time_point lastShown_;
    bool shown_ = false;
};

}  // namespace quarn::batch
