#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/store/CsvReader.h"
#include "core/store/CsvStreamReader.h"

namespace quarn {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct CsvCase {
    const char* what;
    std::string text;
    Rows rows;
};

class CsvReadTest : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReadTest, ReadsRecords) {
    std::string error = "stale";
    EXPECT_EQ(ReadCsv(GetParam().text, &error), GetParam().rows);
    EXPECT_EQ(error, "");
}

// A stream holding `text`, read back from its start.
std::unique_ptr<std::FILE, int (*)(std::FILE*)> Stream(const std::string& text) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::tmpfile(), &std::fclose);
    std::fwrite(text.data(), 1, text.size(), f.get());
    std::fflush(f.get());
    std::rewind(f.get());
    return f;
}

struct StreamRead {
    Rows rows;
    std::vector<std::size_t> lines;
    std::vector<bool> overlong;
    std::string error;
    std::size_t endlessLine = 0;
};

StreamRead ReadStream(const std::string& text, std::size_t chunk, std::size_t maxRecord = 1 << 20,
                      std::size_t maxLine = CsvStreamReader::kMaxLineBytes) {
    auto f = Stream(text);
    CsvStreamReader reader(f.get(), maxRecord, chunk, maxLine);
    StreamRead r;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        r.rows.push_back(fields);
        r.lines.push_back(reader.line());
        r.overlong.push_back(reader.overlong());
    }
    EXPECT_FALSE(reader.readFailed());
    r.error = reader.error();
    r.endlessLine = reader.endlessLine();
    return r;
}

// Read a few bytes at a time, so that every record, quote and line end
// straddles the edge of a piece somewhere.
TEST_P(CsvReadTest, StreamReadsTheSameInPiecesOfAnySize) {
    for (std::size_t chunk : {4, 5, 7, 64, 1 << 18}) {
        const StreamRead r = ReadStream(GetParam().text, chunk);
        EXPECT_EQ(r.rows, GetParam().rows) << chunk;
        EXPECT_EQ(r.error, "") << chunk;
    }
}

// Every pattern of records passed over and read: the records read are the
// same as a full reading gives, and a reader that passes over records stays
// with one that reads them (same place, same line, same end).
void ExpectSkipKeepsPace(const std::string& text, EmptyLines emptyLines) {
    for (unsigned pattern : {0u, 1u, 2u, 5u, ~0u}) {
        CsvReader reading(text, emptyLines), skipping(text, emptyLines);
        std::vector<std::string> all, some;
        for (unsigned record = 0;; ++record) {
            const bool skip = (pattern >> (record % 32)) & 1u;
            const bool read = reading.Next(all);
            EXPECT_EQ(skip ? skipping.Skip() : skipping.Next(some), read) << text << " record " << record;
            EXPECT_EQ(skipping.position(), reading.position()) << text << " record " << record;
            EXPECT_EQ(skipping.error(), reading.error()) << text << " record " << record;
            if (!read) break;
            EXPECT_EQ(skipping.line(), reading.line()) << text << " record " << record;
            if (!skip) {
                EXPECT_EQ(some, all) << text << " record " << record;
            }
        }
    }
}

TEST_P(CsvReadTest, SkipPassesOverTheRecordsNextReads) { ExpectSkipKeepsPace(GetParam().text, EmptyLines::Skip); }

// A text that comes in a few bytes at a time is read as the whole of it is:
// the same records (read or passed over), lines, places and error, whatever
// the pieces cut through.
void ExpectReadAsItComes(const std::string& text, EmptyLines emptyLines) {
    for (std::size_t piece : {1, 2, 3, 5}) {
        CsvReader whole(text, emptyLines), coming({}, emptyLines);
        std::size_t come = 0;
        coming.Extend({}, text.empty());
        std::vector<std::string> expected, got;
        for (unsigned record = 0;; ++record) {
            const bool skip = record % 3 == 1;
            const bool read = whole.Next(expected);
            bool ok = skip ? coming.Skip() : coming.Next(got);
            while (!ok && coming.waiting()) {
                ASSERT_LT(come, text.size()) << text << " piece " << piece;
                come = std::min(text.size(), come + piece);
                coming.Extend(std::string_view(text).substr(0, come), come == text.size());
                ok = skip ? coming.Skip() : coming.Next(got);
            }
            EXPECT_EQ(ok, read) << text << " piece " << piece << " record " << record;
            EXPECT_EQ(coming.error(), whole.error()) << text << " piece " << piece << " record " << record;
            EXPECT_EQ(coming.position(), whole.position()) << text << " piece " << piece << " record " << record;
            if (!read) break;
            EXPECT_EQ(coming.line(), whole.line()) << text << " piece " << piece << " record " << record;
            if (!skip) {
                EXPECT_EQ(got, expected) << text << " piece " << piece << " record " << record;
            }
        }
    }
}

TEST_P(CsvReadTest, ReadsATextAsItComes) { ExpectReadAsItComes(GetParam().text, EmptyLines::Skip); }

INSTANTIATE_TEST_SUITE_P(
    Rfc4180, CsvReadTest,
    testing::Values(
        CsvCase{"plain fields, LF", "a,b,c\n1,2,3\n", {{"a", "b", "c"}, {"1", "2", "3"}}},
        CsvCase{"CRLF line ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"lone CR line ends", "a,b\r1,2", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"no line end after the last record", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"empty fields and a trailing comma", ",x,,\n", {{"", "x", "", ""}}},
        CsvCase{"quoted comma", "\"1,2-Dichlorobenzene\",1\n", {{"1,2-Dichlorobenzene", "1"}}},
        CsvCase{"doubled quotes", "\"p,p'-DDT \"\"technical\"\"\",x\n", {{"p,p'-DDT \"technical\"", "x"}}},
        CsvCase{"empty quoted field", "\"\",a\n", {{"", "a"}}},
        CsvCase{"line ends inside quotes are kept as written",
                "\"a\r\nb\nc\",d\r\ne,f\n",
                {{"a\r\nb\nc", "d"}, {"e", "f"}}},
        CsvCase{"a quote inside an unquoted field is an ordinary character", "5\" pipe,x\n", {{"5\" pipe", "x"}}},
        CsvCase{"spaces are kept", " a , b \n", {{" a ", " b "}}},
        CsvCase{"blank lines are skipped", "\na,b\n\r\n\n1,2\n\n", {{"a", "b"}, {"1", "2"}}},
        CsvCase{"byte order mark skipped", "\xEF\xBB\xBFName\n\xC3\x84thanol\n", {{"Name"}, {"\xC3\x84thanol"}}},
        CsvCase{"empty text", "", {}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return "case" + std::to_string(info.index); });

TEST(CsvReaderTest, StopsAtMalformedRecordNamingItsLine) {
    struct Bad {
        std::string text;
        std::size_t goodRecords;
        std::string message;
    };
    const std::vector<Bad> cases = {
        {"a,b\n1,\"open\n2,3\n", 1, "line 2: a quoted field has no closing quote"},
        {"a\n\"x\"y,z\n", 1, "line 2: unexpected text after the closing quote of a field"},
        // The quoted field spans lines 2 and 3, so the fault is on line 4.
        {"h\n\"multi\nline\"\n\"q\" ,1\n", 2, "line 4: unexpected text after the closing quote of a field"},
    };
    for (const Bad& bad : cases) {
        ExpectSkipKeepsPace(bad.text, EmptyLines::Skip);
        ExpectReadAsItComes(bad.text, EmptyLines::Skip);
        std::string error;
        const auto rows = ReadCsv(bad.text, &error);
        EXPECT_EQ(rows.size(), bad.goodRecords) << bad.text;
        EXPECT_EQ(error, bad.message) << bad.text;
        for (std::size_t chunk : {4, 5, 1 << 18}) {
            const StreamRead r = ReadStream(bad.text, chunk);
            EXPECT_EQ(r.rows.size(), bad.goodRecords) << bad.text;
            EXPECT_EQ(r.error, bad.message) << bad.text;
        }
    }
}

TEST(CsvReaderTest, ReportsTheStartingLineOfEachRecord) {
    CsvReader reader("h1,h2\r\n\"two\nlines\",x\n\nlast,y\n");
    std::vector<std::string> fields;
    std::vector<std::size_t> lines;
    while (reader.Next(fields)) lines.push_back(reader.line());
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 5}));
    EXPECT_EQ(reader.error(), "");
    EXPECT_EQ(ReadStream("h1,h2\r\n\"two\nlines\",x\n\nlast,y\n", 4).lines, lines);
}

// A file of several tables keeps the blank lines between them as records of
// no fields, and every line still counts.
TEST(CsvReaderTest, KeepsEmptyLinesWhenAsked) {
    const std::string text =
        "\xEF\xBB\xBF"
        "a,b\r\n\r\n\"x\ny\",\n\n\nz\n\n";
    CsvReader reader(text, EmptyLines::Keep);
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> records;
    std::vector<std::size_t> lines;
    while (reader.Next(fields)) {
        records.push_back(fields);
        lines.push_back(reader.line());
    }
    using Records = std::vector<std::vector<std::string>>;
    EXPECT_EQ(records, (Records{{"a", "b"}, {}, {"x\ny", ""}, {}, {}, {"z"}, {}}));
    EXPECT_EQ(lines, (std::vector<std::size_t>{1, 2, 3, 5, 6, 7, 8}));
    EXPECT_EQ(reader.error(), "");
    ExpectSkipKeepsPace(text, EmptyLines::Keep);
    ExpectReadAsItComes(text, EmptyLines::Keep);
}

// The place of the next record: past the byte order mark at first, then past
// each record's line end; blank lines go with the record after them.
TEST(CsvReaderTest, PositionIsJustPastTheLastRecordRead) {
    const std::string text =
        "\xEF\xBB\xBF"
        "h\r\n\"a\nb\",c\n\nd";
    CsvReader reader(text);
    std::vector<std::size_t> positions{reader.position()};
    while (reader.Skip()) positions.push_back(reader.position());
    EXPECT_EQ(positions, (std::vector<std::size_t>{3, 6, 14, 16}));
    EXPECT_EQ(text.size(), 16u);
}

// A record beyond the limit is passed over to its real end, quotes and all,
// keeping the cells that were whole before the limit; the next record is
// read as usual and keeps its line number.
TEST(CsvReaderTest, StreamPassesOverARecordBeyondTheLimit) {
    const std::string text =
        "a,b\n"
        "short,x\n"
        "0123456789abc,def\n"
        "n,\"12345\n,678\"\"901\",z\n"
        "last,1\n"
        "endless 0123456789";
    for (std::size_t chunk : {4, 5, 1 << 18}) {
        const StreamRead r = ReadStream(text, chunk, 10);
        EXPECT_EQ(r.rows, (Rows{{"a", "b"}, {"short", "x"}, {}, {"n"}, {"last", "1"}, {}})) << chunk;
        EXPECT_EQ(r.overlong, (std::vector<bool>{false, false, true, true, false, true})) << chunk;
        EXPECT_EQ(r.lines, (std::vector<std::size_t>{1, 2, 3, 4, 6, 7})) << chunk;
        EXPECT_EQ(r.error, "");
    }
    // An unclosed quote is still found, however long the field.
    EXPECT_EQ(ReadStream("a\n\"0123456789abcdef\n", 4, 10).error, "line 2: a quoted field has no closing quote");
}

// A line with no end within the line limit stops the reading, naming it,
// whether the record is still kept or already passed over; line ends inside
// quotes end a line as any other does.
TEST(CsvReaderTest, StreamStopsAtALineWithoutAnEnd) {
    const std::string endless(40, 'z');
    struct Case {
        std::string text;
        Rows rows;  // the records read before
        std::size_t line;
    } cases[] = {
        {endless, {}, 1},
        {"a,b\n1,2\n" + endless, {{"a", "b"}, {"1", "2"}}, 3},
        {"a\n\"" + endless, {{"a"}}, 2},
        {"a\n\"0123456\n0123456\n\"\nx,\"\n" + endless, {{"a"}, {"0123456\n0123456\n"}}, 6},
    };
    for (const Case& c : cases) {
        for (std::size_t chunk : {4, 5, 1 << 18}) {
            const StreamRead r = ReadStream(c.text, chunk, 1 << 20, 10);
            EXPECT_EQ(r.rows, c.rows) << c.text << " " << chunk;
            EXPECT_EQ(r.endlessLine, c.line) << c.text << " " << chunk;
            EXPECT_EQ(r.error,
                      "line " + std::to_string(c.line) + " has no line end within 10 bytes; is the input a CSV file?")
                << c.text << " " << chunk;
        }
    }
    // The same while a record beyond its own limit is passed over unread.
    const StreamRead skipping = ReadStream("a\n" + endless, 4, 5, 10);
    EXPECT_EQ(skipping.rows, Rows{{"a"}});
    EXPECT_EQ(skipping.endlessLine, 2u);
    // Lines up to the limit are read as usual.
    EXPECT_EQ(ReadStream("0123456789\n\"abcdefghi\n012345678\"\n", 4, 1 << 20, 10).rows,
              (Rows{{"0123456789"}, {"abcdefghi\n012345678"}}));
}

}  // namespace
}  // namespace quarn
