// Comma-separated text read from a stream a piece at a time, with the same
// rules as CsvReader, so that a file of any size is read in little memory.
// Standard library only.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace quarn {

// Reads records from `in` (a file or standard input) as CsvReader reads them
// from a text: byte order mark, line ends, blank lines, quotes and the two
// malformations are treated alike, with the same messages.
//
// A record longer than maxRecordBytes is not kept: the reader passes over the
// rest of it (following its quotes, so that it ends where the record ends),
// Next() returns it with overlong() true and `fields` holding the cells that
// were whole before the limit, and the next call reads on from the record
// after it.
//
// A line (line ends inside quotes count) longer than maxLineBytes stops the
// reading with an error, since passing over it could go on for ever: a
// stream without line ends (/dev/zero) is no CSV text.
class CsvStreamReader {
public:
    static constexpr std::size_t kMaxLineBytes = std::size_t{64} << 20;

    // chunkBytes: how much is read at a time (at least 4).
    CsvStreamReader(std::FILE* in, std::size_t maxRecordBytes, std::size_t chunkBytes = 1 << 18,
                    std::size_t maxLineBytes = kMaxLineBytes);
    ~CsvStreamReader();
    CsvStreamReader(const CsvStreamReader&) = delete;
    CsvStreamReader& operator=(const CsvStreamReader&) = delete;

    // Reads the next record into `fields`, reusing its strings. False at the
    // end of the stream, on a malformed record (error()) or when the stream
    // could not be read (readFailed()).
    bool Next(std::vector<std::string>& fields);

    // The record last returned was longer than the limit.
    bool overlong() const { return overlong_; }

    // Empty unless reading stopped on a malformed record or an endless line.
    const std::string& error() const { return error_; }

    // The line (from 1) that went past maxLineBytes without a line end, when
    // that stopped the reading; 0 otherwise.
    std::size_t endlessLine() const { return endlessLine_; }

    // True when Next() would have to wait for input before it could return
    // a record: no line end follows the blank lines ahead in the buffer, and
    // nothing more can be read right now (a pipe whose writer is slow). Never
    // true for a regular file. A quoted cell holding a line end may still
    // make Next() wait.
    bool WouldWait() const;

    // The stream reported a read error (errno is in readErrno()).
    bool readFailed() const { return readErrno_ != 0; }
    int readErrno() const { return readErrno_; }

    // Line (from 1) on which the record last returned by Next() starts.
    std::size_t line() const { return recordLine_; }

    // Bytes taken from the stream so far.
    std::uint64_t bytesRead() const { return bytesRead_; }

    // A read interrupted by a signal while *stop is true ends the stream
    // instead of waiting on for input (a user who stops a run fed by a pipe
    // or a terminal). The caller tells such an end by *stop.
    void StopWhen(const std::atomic<bool>* stop) { stop_ = stop; }

private:
    bool Fill(std::size_t wanted);  // at least `wanted` bytes after pos_, unless the stream ends first
    void LineEnded() { lineStart_ = bytesRead_ - (end_ - pos_); }  // a line starts at pos_
    bool Append(std::string& field, const char* data, std::size_t size);

    std::FILE* in_;
    std::size_t maxRecordBytes_;
    std::size_t maxLineBytes_;
    std::uint64_t lineStart_ = 0;  // where in the stream the line being read starts
    std::size_t endlessLine_ = 0;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;
    int readErrno_ = 0;
    std::uint64_t bytesRead_ = 0;
    std::size_t recordBytes_ = 0;
    bool overlong_ = false;
    std::size_t currentLine_ = 1;
    std::size_t recordLine_ = 0;
    std::string error_;
    const std::atomic<bool>* stop_ = nullptr;
};

}  // namespace quarn
