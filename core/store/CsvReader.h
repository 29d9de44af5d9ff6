// A reader for comma-separated text as RFC 4180 writes it: fields separated by
// commas, records ended by CRLF or LF, fields in double quotes may hold commas,
// line ends and doubled quotes. Standard library only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quarn {

// Reads one record at a time from a text held in memory (the reader keeps a
// view of it: the text must outlive the reader).
//
// - A UTF-8 byte order mark at the very start is skipped.
// - CRLF, LF and a lone CR all end a record outside quotes; inside quotes they
//   are kept as they are.
// - An empty line is skipped rather than read as a record with one empty field,
//   so a stray blank line in a hand-edited file does no harm; a reader made
//   with EmptyLines::Keep reads it as a record of no fields instead (a file
//   of several tables, one blank line between each).
// - A quote inside an unquoted field is kept as an ordinary character.
// - Malformed: a quoted field without its closing quote, or characters between
//   a closing quote and the next comma or line end. Reading then stops with an
//   error naming the line.
enum class EmptyLines { Skip, Keep };

class CsvReader {
public:
    explicit CsvReader(std::string_view text, EmptyLines emptyLines = EmptyLines::Skip);

    // Reads the next record into `fields`. False at the end of the text or when
    // the record is malformed; error() tells which.
    bool Next(std::vector<std::string>& fields);

    // Passes over the next record as Next() reads it, with the same line
    // counting and the same errors, but builds none of its fields: a reader
    // that wants only some records of a text finds the others cheaply.
    bool Skip();

    // Offset in the text at which the next Next() or Skip() starts: just past
    // the last record read and its line end (blank lines before the next
    // record included). Several readers of one text agree on it record by
    // record, so that they can share the records out by where they begin.
    std::size_t position() const { return pos_; }

    // For a text still coming in (a file read as it arrives): from now on the
    // reader sees `text`, which begins with the text it saw before, and
    // `whole` tells whether all of it has come. Until it has, a record that
    // reaches the end of what has come may go on in what is still to come (a
    // field, a doubled quote, a CRLF cut in two): Next() and Skip() then
    // return false with waiting() true and leave it to be read once more has
    // come. A reader made for a text begins with all of it come.
    void Extend(std::string_view text, bool whole);

    // True when the last Next() or Skip() returned false to wait for more of
    // the text.
    bool waiting() const { return waiting_; }

    // Empty unless reading stopped on a malformed record.
    const std::string& error() const { return error_; }

    // Line (from 1) on which the record last read by Next() or passed over by
    // Skip() starts.
    std::size_t line() const { return recordLine_; }

private:
    // Next() with `fields`, Skip() without.
    bool Read(std::vector<std::string>* fields);
    bool ReadRecord(std::vector<std::string>* fields);

    std::string_view text_;
    EmptyLines emptyLines_;
    std::size_t pos_ = 0;
    std::size_t currentLine_ = 1;
    std::size_t recordLine_ = 0;
    std::string error_;
    bool whole_ = true;
    bool waiting_ = false;
};

// Every record of `text`. On a malformed record returns the records before it
// and sets `*error` (when given) to a message naming the line; otherwise
// clears it.
std::vector<std::vector<std::string>> ReadCsv(std::string_view text, std::string* error);

}  // namespace quarn
