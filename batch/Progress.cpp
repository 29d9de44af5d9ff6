/*
 * Redraws one status line in place on a terminal and stays silent elsewhere. The caller reports
 * totals through Update, which limits its own rate, and calls Clear before other text is written
 * to the same stream.
 */
#include "batch/Progress.h"

#include <unistd.h>

namespace quarn::batch {

Progress::Progress(std::FILE* err, std::uint64_t totalBytes)
    : err_(err), enabled_(::isatty(fileno(err)) == 1), totalBytes_(totalBytes), start_(Clock::now()) {}

void Progress::Update(long rows, std::uint64_t bytesRead) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    // Nothing shows in the first second, which also keeps the rate's divisor away from zero; after
    // that, redraws are at least 200 ms apart.
    if (elapsed < 1.0 || (shown_ && now - lastShown_ < std::chrono::milliseconds(200))) return;
    lastShown_ = now;
    shown_ = true;
    const double rate = rows / elapsed;
    std::fprintf(err_, "\r%ld rows, %.0f rows/s", rows, rate);
    if (totalBytes_ > 0 && bytesRead > 0 && bytesRead <= totalBytes_) {
        // Assumes the remaining bytes go at the average speed so far: 25 of 100 bytes in 10 s
        // leaves 10 * 75 / 25 = 30 s, shown as "0:30 left".
        const double left = elapsed * static_cast<double>(totalBytes_ - bytesRead) / static_cast<double>(bytesRead);
        const long seconds = static_cast<long>(left + 0.5);
        std::fprintf(err_, ", %ld:%02ld left", seconds / 60, seconds % 60);
    }
    // Erases to the end of the line, where a longer earlier text would otherwise remain.
    std::fputs("\x1b[K", err_);
    std::fflush(err_);
}

void Progress::Clear() {
    if (!shown_) return;
    std::fputs("\r\x1b[K", err_);
    std::fflush(err_);
    shown_ = false;
}

}  // namespace quarn::batch
