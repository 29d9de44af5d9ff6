/*
 * Splits CSV text into records while holding no more of the raw stream than one fixed buffer.
 * Next() walks the bytes between pos_ and end_ and calls Fill() to look further; Fill() slides the
 * unread bytes to the front and reads behind them, so a buffer index holds good only until the
 * next Fill(). Cell text goes through Append(), which counts the record's bytes and stops storing
 * past the limit. After a read error, an endless line or a malformed record, later calls of Next()
 * return false at once.
 */
#include "core/store/CsvStreamReader.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quarn {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

}  // namespace

// The longest look ahead is the 3 bytes of the byte order mark, and Fill() cannot gather more than
// capacity_ bytes, so a smaller chunk is raised to 4.
CsvStreamReader::CsvStreamReader(std::FILE* in, std::size_t maxRecordBytes, std::size_t chunkBytes,
                                 std::size_t maxLineBytes)
    : in_(in),
      maxRecordBytes_(maxRecordBytes),
      maxLineBytes_(maxLineBytes),
      capacity_(chunkBytes < 4 ? 4 : chunkBytes),
      buffer_(new char[capacity_]) {}

CsvStreamReader::~CsvStreamReader() = default;

// True means at least one unread byte, not `wanted` of them: at the end of the stream Fill(2) may
// return true with one byte left, so callers that need more check end_ - pos_ again.
bool CsvStreamReader::Fill(std::size_t wanted) {
    if (end_ - pos_ >= wanted) return true;
    if (!error_.empty()) return false;
    // Only here, where more is to be read, can a line grow past its limit.
    if (bytesRead_ - (end_ - pos_) - lineStart_ > maxLineBytes_) {
        // With 100 bytes read, 10 of them unread and the line begun at byte 60, pos_ stands at
        // byte 90 and 30 bytes of the line are used up.
        endlessLine_ = currentLine_;
        error_ = "line " + std::to_string(currentLine_) + " has no line end within " + std::to_string(maxLineBytes_) +
                 " bytes; is the input a CSV file?";
        return false;
    }
    if (pos_ > 0) {
        std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    // read() rather than fread(): from a pipe it returns what has arrived, so
    // rows are computed as they come instead of when a whole chunk is there.
    while (!eof_ && readErrno_ == 0 && end_ - pos_ < wanted) {
        // Goes past the FILE's own buffer: bytes that stdio had already taken in would be missed.
        const ssize_t got = ::read(fileno(in_), buffer_.get() + end_, capacity_ - end_);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            bytesRead_ += static_cast<std::uint64_t>(got);
        } else if (got == 0) {
            eof_ = true;
        } else if (errno != EINTR) {
            // A value other than 0 is what marks the failure, so 0 must not be stored here.
            readErrno_ = errno != 0 ? errno : EIO;
        } else if (stop_ != nullptr && stop_->load()) {
            eof_ = true;
        }
    }
    return end_ > pos_;
}

// The piece that crosses the limit is dropped whole: with a limit of 10 and 8 bytes counted, a
// piece of 5 makes 13 and none of it is stored.
bool CsvStreamReader::Append(std::string& field, const char* data, std::size_t size) {
    recordBytes_ += size;
    if (recordBytes_ > maxRecordBytes_) overlong_ = true;
    if (!overlong_) field.append(data, size);
    return !overlong_;
}

bool CsvStreamReader::Next(std::vector<std::string>& fields) {
    overlong_ = false;
    if (!error_.empty() || readErrno_ != 0) {
        fields.clear();
        return false;
    }
    char* const buf = buffer_.get();
    if (!started_) {
        started_ = true;
        Fill(3);
        if (end_ - pos_ >= 3 && std::memcmp(buf + pos_, kByteOrderMark, 3) == 0) pos_ += 3;
    }

    // Consumes one line end at pos_ (CRLF counts as one).
    const auto consumeLineEnd = [&] {
        // Taken before Fill(), which may move the bytes when the CR is the last one in the buffer.
        const bool cr = buf[pos_] == '\r';
        ++pos_;
        if (cr && Fill(1) && buf[pos_] == '\n') ++pos_;
        ++currentLine_;
        LineEnded();
    };
    // Reading stopped on a read error or an endless line: no record is whole.
    const auto stopped = [&] {
        if (readErrno_ == 0 && error_.empty()) return false;
        fields.clear();
        return true;
    };
    const auto fail = [&](std::string message) {
        error_ = std::move(message);
        fields.clear();
        return false;
    };

    for (;;) {
        if (!Fill(1)) {
            fields.clear();
            return false;
        }
        if (!IsLineEnd(buf[pos_])) break;
        consumeLineEnd();
    }
    recordLine_ = currentLine_;
    recordBytes_ = 0;

    std::size_t count = 0;
    std::string spare;  // where the cells of an overlong record go: nowhere that is kept
    for (;;) {
        std::string* field = &spare;
        if (!overlong_) {
            if (count == fields.size()) fields.emplace_back();
            field = &fields[count];
        }
        field->clear();

        if (Fill(1) && buf[pos_] == '"') {
            const std::size_t fieldLine = currentLine_;
            ++pos_;
            ++recordBytes_;
            for (;;) {
                if (!Fill(1)) {
                    if (stopped()) return false;
                    return fail("line " + std::to_string(fieldLine) + ": a quoted field has no closing quote");
                }
                const std::size_t start = pos_;
                while (pos_ < end_ && buf[pos_] != '"' && !IsLineEnd(buf[pos_])) ++pos_;
                if (pos_ > start) {
                    Append(*field, buf + start, pos_ - start);
                    continue;
                }
                const char c = buf[pos_];
                if (c == '"') {
                    // Asks for two bytes because a doubled quote may be cut in two by the end of
                    // the buffer; its first half would otherwise end the field.
                    if (Fill(2) && end_ - pos_ >= 2 && buf[pos_ + 1] == '"') {
                        pos_ += 2;
                        ++recordBytes_;
                        Append(*field, "\"", 1);
                        continue;
                    }
                    ++pos_;
                    break;
                }
                // Line ends inside quotes belong to the field but still count as lines,
                // so that later messages name the right line.
                const bool lineEnds = c == '\n' || !(Fill(2) && end_ - pos_ >= 2 && buf[pos_ + 1] == '\n');
                // The CR of a CRLF is stored without counting a line; its LF, met on the next
                // turn, counts it.
                Append(*field, &c, 1);
                ++pos_;
                if (lineEnds) {
                    ++currentLine_;
                    LineEnded();
                }
            }
            if (Fill(1) && buf[pos_] != ',' && !IsLineEnd(buf[pos_])) {
                return fail("line " + std::to_string(currentLine_) +
                            ": unexpected text after the closing quote of a field");
            }
        } else {
            for (;;) {
                const std::size_t start = pos_;
                while (pos_ < end_ && buf[pos_] != ',' && !IsLineEnd(buf[pos_])) ++pos_;
                Append(*field, buf + start, pos_ - start);
                if (pos_ < end_ || !Fill(1)) break;
            }
        }
        // The cell that went past the limit is left out of the count, so the resize drops it.
        if (!overlong_) ++count;

        // The last record needs no line end. For "a," one more turn has added the empty second
        // field by now.
        if (!Fill(1)) {
            if (stopped()) return false;
            fields.resize(count);
            return true;
        }
        if (buf[pos_] == ',') {
            ++pos_;
            ++recordBytes_;
            continue;
        }
        consumeLineEnd();
        fields.resize(count);
        return true;
    }
}

// Reads nothing and does not block: poll() with a timeout of 0 returns 0 when nothing is ready.
bool CsvStreamReader::WouldWait() const {
    if (eof_ || readErrno_ != 0 || !error_.empty()) return false;
    const char* const buf = buffer_.get();
    std::size_t i = pos_;
    while (i < end_ && IsLineEnd(buf[i])) ++i;  // blank lines, passed over
    for (; i < end_; ++i) {
        if (IsLineEnd(buf[i])) return false;
    }
    pollfd ready{fileno(in_), POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
}

}  // namespace quarn
