/*
 * Builds sheet XML and its raw deflate data side by side, then rebuilds a finished xlsx archive so
 * that chosen sheets carry those rows. A piece is filled between Begin and End: tags gather into
 * short runs that go out as back-references where possible, with the cell values between them as
 * literals. SpliceSheetRows reads the archive's directory, copies the data of entries that get no
 * rows as it is, and sets the ready pieces inside the others without deflating them again. Writer
 * counts its position as it goes, and the new directory takes its offsets from that.
 */
#include "core/workbook/StreamedSheet.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/workbook/WorkbookFile.h"

namespace quarn {
namespace {

// Indexed by Tag, so the order must follow the enum. Tags start at 1, which lets a run of 0 mean
// that no tag is waiting.
constexpr std::string_view kTagText[] = {
    "",
    "<row>",
    "</row>",
    "<c><v>",
    "</v></c>",
    "<c t=\"inlineStr\"><is><t>",
    "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">",
    "</t></is></c>",
    "<c/>",
};

}  // namespace

void SheetXmlPiece::Begin() {
    xml_.clear();
    deflate_.Begin();
    crc_ = 0;
    run_ = 0;
    runStart_ = 0;
    // Positions left from the piece before would make Flush copy from text this piece does not
    // hold, so they go together with xml_.
    last_.fill(0);
}

void SheetXmlPiece::Put(Tag tag) {
    if (run_ >= 256) Flush();  // three tags make a run at most
    // Four bits a tag make the run a number that stands for its exact text: row end, row start and
    // number give 2 * 256 + 1 * 16 + 3 = 531. Three tags stay below 4096, the size of last_.
    run_ = run_ * 16 + tag;
    xml_.append(kTagText[tag]);
}

// The run of tags since the last variable text goes out as a copy of where
// the same run was written last, when that is near enough.
void SheetXmlPiece::Flush() {
    if (run_ == 0) return;
    const std::size_t length = xml_.size() - runStart_;
    const std::uint32_t last = last_[run_];
    // Equal runs have equal text, so no bytes need comparing. If the run was last written at 100,
    // last is 101; starting now at 350, it is copied from a distance of 350 - 100 = 250.
    if (last != 0 && runStart_ - (last - 1) <= kDeflateWindow) {
        deflate_.Copy(length, runStart_ - (last - 1));
    } else {
        deflate_.Literals(xml_.data() + runStart_, length);
    }
    // The newest position is the nearest for the next copy. It is kept in 32 bits, so the XML of
    // one piece has to stay below 4 GB.
    last_[run_] = static_cast<std::uint32_t>(runStart_ + 1);
    run_ = 0;
    runStart_ = xml_.size();
}

void SheetXmlPiece::Variable(const char* text, std::size_t size) {
    // The waiting tags stand before this text in xml_ and must reach the deflater first, or its
    // output would not match the XML.
    Flush();
    xml_.append(text, size);
    deflate_.Literals(text, size);
    runStart_ = xml_.size();
}

void SheetXmlPiece::RowStart() { Put(kRow); }
void SheetXmlPiece::RowEnd() { Put(kRowEnd); }
void SheetXmlPiece::Empty() { Put(kEmpty); }

void SheetXmlPiece::Number(double value) {
    if (!std::isfinite(value)) {
        Empty();
        return;
    }
    char buffer[32];
    // Gives the shortest text that reads back as the same double, whatever the locale. The
    // longest, such as -1.7976931348623157e+308, has 24 characters, so the buffer cannot run out
    // and the result needs no check.
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    for (char* p = buffer; p != end; ++p) {
        if (*p == 'e') *p = 'E';
    }
    Put(kNumber);
    Variable(buffer, static_cast<std::size_t>(end - buffer));
    Put(kNumberEnd);
}

void SheetXmlPiece::Text(std::string_view text) {
    // The text is cut before it is escaped, so the cut cannot fall inside an escape.
    const std::string cell = CellText(std::string(text));
    std::string escaped;
    escaped.reserve(cell.size());
    for (char c : cell) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    // Spaces at either end are kept only when the text says so.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    const bool spaced = !cell.empty() && (blank(cell.front()) || blank(cell.back()));
    Put(spaced ? kTextSpaced : kText);
    Variable(escaped.data(), escaped.size());
    Put(kTextEnd);
}

void SheetXmlPiece::End() {
    // The last tags are still waiting as a run and have to go out before the deflater is ended.
    Flush();
    deflate_.End();
    crc_ = static_cast<std::uint32_t>(
        ::crc32(0, reinterpret_cast<const Bytef*>(xml_.data()), static_cast<uInt>(xml_.size())));
}

// ---------------------------------------------------------------------------
// The archive: read as libxlsxwriter wrote it, written again entry by entry.

namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
// A 32-bit field holding this value says that the real one is in a zip64 field. A value of exactly
// this size therefore needs zip64 too, hence the >= in the tests below.
constexpr std::uint32_t kMax32 = 0xffffffffu;

// Little-endian, whatever the machine's byte order. The unsigned casts keep a byte such as 0x80
// from turning negative and setting the high bits. The caller checks the bounds.
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
std::uint64_t U64(const std::string& b, std::size_t at) {
    return static_cast<std::uint64_t>(U32(b, at)) | static_cast<std::uint64_t>(U32(b, at + 4)) << 32;
}

// One file of the archive, as its directory lists it. The offset first points into the archive
// being read and is then overwritten with the place in the new one, which CentralHeader writes.
struct Entry {
    std::uint16_t madeBy = 0, flags = 0, method = 0, time = 0, date = 0, internal = 0;
    std::uint32_t external = 0, crc = 0;
    std::uint64_t deflated = 0, size = 0, offset = 0;
    std::string name;
};

class Reader {
public:
    explicit Reader(int fd) : fd_(fd) {}
    // pread may deliver less than asked, so the loop runs until the block is full; reaching the
    // end of the file first is a failure. The descriptor's own position is not moved.
    bool At(std::uint64_t offset, std::size_t size, std::string& out) {
        out.resize(size);
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::pread(fd_, out.data() + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    int fd_;
};

class Writer {
public:
    explicit Writer(int fd) : fd_(fd) { buffer_.reserve(1 << 20); }
    // The position counts bytes added, written out or not, so it is a true archive offset only if
    // the descriptor began at the start of its file. A failed flush shows only in error().
    void Add(const void* data, std::size_t size) {
        buffer_.append(static_cast<const char*>(data), size);
        position_ += size;
        if (buffer_.size() >= (1u << 20)) Flush();
    }
    void Add(const std::string& data) { Add(data.data(), data.size()); }
    void U16(std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        Add(b, 2);
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    // After the first error nothing more is written, but the buffer is still emptied and the error
    // stays, so every later Flush returns false too. Writing 0 bytes counts as an error, as the
    // loop could otherwise go on forever.
    bool Flush() {
        std::size_t done = 0;
        while (done < buffer_.size() && error_ == 0) {
            const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) error_ = errno;
            if (n == 0) error_ = EIO;
            if (n > 0) done += static_cast<std::size_t>(n);
        }
        buffer_.clear();
        return error_ == 0;
    }
    std::uint64_t position() const { return position_; }
    int error() const { return error_; }

private:
    int fd_;
    std::string buffer_;
    std::uint64_t position_ = 0;
    int error_ = 0;
};

bool ReadDirectory(Reader& in, std::uint64_t fileSize, std::vector<Entry>& entries) {
    std::string end;
    if (fileSize < 22 || !in.At(fileSize - 22, 22, end) || U32(end, 0) != kEndSignature) return false;
    std::uint64_t count = U16(end, 10), size = U32(end, 12), offset = U32(end, 16);
    // A full field sends us to the zip64 records. Their 20-byte locator lies right before the
    // 22-byte end record, so 42 bytes from the end of the file, and holds the offset of the
    // 56-byte record with the wide values.
    if (count == 0xffff || size == kMax32 || offset == kMax32) {
        std::string locator, end64;
        if (fileSize < 42 || !in.At(fileSize - 42, 20, locator) || U32(locator, 0) != kEnd64LocatorSignature)
            return false;
        if (!in.At(U64(locator, 8), 56, end64) || U32(end64, 0) != kEnd64Signature) return false;
        count = U64(end64, 32);
        size = U64(end64, 40);
        offset = U64(end64, 48);
    }
    std::string directory;
    if (size > fileSize || !in.At(offset, static_cast<std::size_t>(size), directory)) return false;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + 46 > directory.size() || U32(directory, at) != kCentralSignature) return false;
        Entry e;
        e.madeBy = U16(directory, at + 4);
        e.flags = U16(directory, at + 8);
        e.method = U16(directory, at + 10);
        e.time = U16(directory, at + 12);
        e.date = U16(directory, at + 14);
        e.crc = U32(directory, at + 16);
        e.deflated = U32(directory, at + 20);
        e.size = U32(directory, at + 24);
        const std::size_t nameLength = U16(directory, at + 28), extraLength = U16(directory, at + 30),
                          commentLength = U16(directory, at + 32);
        e.internal = U16(directory, at + 36);
        e.external = U32(directory, at + 38);
        e.offset = U32(directory, at + 42);
        if (at + 46 + nameLength + extraLength + commentLength > directory.size()) return false;
        e.name = directory.substr(at + 46, nameLength);
        // Sizes and offsets too large for their fields are in the zip64 extra field.
        for (std::size_t x = at + 46 + nameLength; x + 4 <= at + 46 + nameLength + extraLength;) {
            const std::uint16_t id = U16(directory, x), length = U16(directory, x + 2);
            if (id == 1) {
                std::size_t v = x + 4;
                // Only values whose own field is full are in the extra field, in this order. If
                // just the offset is full, both sizes are passed over without moving v, and the
                // first 8 bytes are the offset.
                for (std::uint64_t* field : {&e.size, &e.deflated, &e.offset}) {
                    if (*field == kMax32 && v + 8 <= x + 4 + length) {
                        *field = U64(directory, v);
                        v += 8;
                    }
                }
            }
            x += 4 + length;
        }
        entries.push_back(std::move(e));
        at += 46 + nameLength + extraLength + commentLength;
    }
    return true;
}

// Where an entry's data begins, past its local header.
bool DataStart(Reader& in, const Entry& e, std::uint64_t& start) {
    std::string header;
    if (!in.At(e.offset, 30, header) || U32(header, 0) != kLocalSignature) return false;
    // The lengths are taken from the local header, since its extra field may differ from the
    // directory's.
    start = e.offset + 30 + U16(header, 26) + U16(header, 28);
    return true;
}

bool Inflate(const std::string& deflated, std::string& out) {
    z_stream z{};
    // Negative window bits mean raw deflate, without zlib's header and trailer, as zip entries
    // hold it.
    if (inflateInit2(&z, -15) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    int status = Z_OK;
    char buffer[1 << 14];
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END;
}

// Works in blocks of up to 1 MiB, so a large entry is never in memory whole. After a false, an
// out.error() of 0 means that the reading failed; the callers choose their message by it.
bool CopyData(Reader& in, std::uint64_t offset, std::uint64_t size, Writer& out) {
    std::string block;
    while (size > 0) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, 1 << 20));
        if (!in.At(offset, n, block)) return false;
        out.Add(block);
        offset += n;
        size -= n;
    }
    return out.error() == 0;
}

// The sheet's dimension taking in the rows added under its own.
void GrowDimension(std::string& xml, std::uint64_t rows) {
    std::uint64_t own = 0;
    for (std::size_t at = xml.find("<row "); at != std::string::npos; at = xml.find("<row ", at + 1)) ++own;
    const std::string open = "<dimension ref=\"";
    const std::size_t start = xml.find(open);
    if (start == std::string::npos || rows == 0) return;
    const std::size_t from = start + open.size();
    const std::size_t to = xml.find('"', from);
    if (to == std::string::npos) return;
    std::string ref = xml.substr(from, to - from);
    const std::size_t colon = ref.find(':');
    std::string last = colon == std::string::npos ? ref : ref.substr(colon + 1);
    std::size_t digits = last.size();
    while (digits > 0 && last[digits - 1] >= '0' && last[digits - 1] <= '9') --digits;
    std::uint64_t row = 0;
    std::from_chars(last.data() + digits, last.data() + last.size(), row);
    const std::string first = colon == std::string::npos ? ref : ref.substr(0, colon);
    // The added rows carry no numbers, so the end is found by counting. A1:T1 with one row of its
    // own and 100 added becomes A1:T101; a lone A1 with 5 added becomes A1:A6.
    ref = first + ":" + last.substr(0, digits) + std::to_string(std::max(row, own + rows));
    xml.replace(from, to - from, ref);
}

void LocalHeader(Writer& out, const Entry& e, bool zip64) {
    out.U32(kLocalSignature);
    out.U16(zip64 ? 45 : 20);
    out.U16(static_cast<std::uint16_t>(e.flags & ~0x0008u));  // sizes are here, not after the data
    out.U16(e.method);
    out.U16(e.time);
    out.U16(e.date);
    out.U32(e.crc);
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(e.deflated));
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(e.size));
    out.U16(static_cast<std::uint16_t>(e.name.size()));
    // An id and a length of 2 bytes each, then two sizes of 8. Both sizes go in here even if only
    // one is too large.
    out.U16(zip64 ? 20 : 0);
    out.Add(e.name);
    if (zip64) {
        out.U16(1);
        out.U16(16);
        out.U64(e.size);
        out.U64(e.deflated);
    }
}

void CentralHeader(Writer& out, const Entry& e, bool zip64) {
    const bool bigSize = zip64 || e.size >= kMax32, bigDeflated = zip64 || e.deflated >= kMax32,
               bigOffset = zip64 || e.offset >= kMax32;
    // Unlike the local header, this one holds only the values that do not fit. With just the
    // offset too large, extra is 8 and the length written below is 12; with zip64 set they are 24
    // and 28.
    const std::uint16_t extra = static_cast<std::uint16_t>((bigSize + bigDeflated + bigOffset) * 8);
    out.U32(kCentralSignature);
    out.U16(e.madeBy);
    out.U16(extra > 0 ? 45 : 20);
    out.U16(static_cast<std::uint16_t>(e.flags & ~0x0008u));
    out.U16(e.method);
    out.U16(e.time);
    out.U16(e.date);
    out.U32(e.crc);
    out.U32(bigDeflated ? kMax32 : static_cast<std::uint32_t>(e.deflated));
    out.U32(bigSize ? kMax32 : static_cast<std::uint32_t>(e.size));
    out.U16(static_cast<std::uint16_t>(e.name.size()));
    out.U16(extra > 0 ? static_cast<std::uint16_t>(extra + 4) : 0);
    out.U16(0);  // no comment
    out.U16(0);  // disk
    out.U16(e.internal);
    out.U32(e.external);
    out.U32(bigOffset ? kMax32 : static_cast<std::uint32_t>(e.offset));
    out.Add(e.name);
    if (extra > 0) {
        out.U16(1);
        out.U16(extra);
        if (bigSize) out.U64(e.size);
        if (bigDeflated) out.U64(e.deflated);
        if (bigOffset) out.U64(e.offset);
    }
}

}  // namespace

// The descriptors are left open for the caller. After a failure outFd may hold part of an archive,
// so it is usable only if the returned text is empty.
std::string SpliceSheetRows(int inFd, int outFd, const std::vector<SheetRows>& sheets, bool zip64) {
    Reader in(inFd);
    Writer out(outFd);
    const off_t fileSize = ::lseek(inFd, 0, SEEK_END);
    const std::string unreadable = "the workbook as written could not be read back";
    std::vector<Entry> entries;
    if (fileSize < 0 || !ReadDirectory(in, static_cast<std::uint64_t>(fileSize), entries)) return unreadable;
    for (Entry& e : entries) {
        std::uint64_t start = 0;
        if (!DataStart(in, e, start)) return unreadable;
        const SheetRows* rows = nullptr;
        for (const SheetRows& s : sheets) {
            if (s.entry == e.name) rows = &s;
        }
        if (rows == nullptr) {
            const std::uint64_t from = start;
            e.offset = out.position();
            LocalHeader(out, e, zip64 || e.size >= kMax32 || e.deflated >= kMax32);
            if (!CopyData(in, from, e.deflated, out))
                return out.error() != 0 ? std::string(std::strerror(out.error())) : unreadable;
            continue;
        }
        // The sheet as libxlsxwriter wrote it, split where its rows end.
        std::string stored, xml;
        if (!in.At(start, static_cast<std::size_t>(e.deflated), stored)) return unreadable;
        if (e.method == 8) {
            if (!Inflate(stored, xml)) return unreadable;
        } else if (e.method == 0) {
            xml = stored;
        } else {
            return unreadable;
        }
        std::size_t split = xml.find("</sheetData>");
        if (split == std::string::npos) {
            const std::size_t empty = xml.find("<sheetData/>");
            if (empty == std::string::npos) return unreadable;
            // A sheet without rows has a single element of 12 characters, opened up here to make
            // room. The closing tag then starts 11 characters on, so split points at it in both
            // cases.
            xml.replace(empty, 12, "<sheetData></sheetData>");
            split = empty + 11;
        }
        std::string before = xml.substr(0, split);
        const std::string after = xml.substr(split);
        GrowDimension(before, rows->rows);
        // The XML on either side becomes a piece of its own, so that head, rows, tail and the
        // closing kDeflateEnd can be joined into one deflate stream.
        DeflatePiece head, tail;
        head.Begin();
        head.Literals(before.data(), before.size());
        head.End();
        tail.Begin();
        tail.Literals(after.data(), after.size());
        tail.End();
        uLong crc = ::crc32(0, reinterpret_cast<const Bytef*>(before.data()), static_cast<uInt>(before.size()));
        // Gives the CRC of two joined texts from their CRCs and the length of the second, so the
        // rows need not be inflated. The length is that of the plain XML, not of the deflated
        // bytes.
        crc = ::crc32_combine(crc, rows->crc, static_cast<z_off_t>(rows->size));
        crc = ::crc32_combine(crc,
                              ::crc32(0, reinterpret_cast<const Bytef*>(after.data()), static_cast<uInt>(after.size())),
                              static_cast<z_off_t>(after.size()));
        e.method = 8;
        e.crc = static_cast<std::uint32_t>(crc);
        e.size = before.size() + rows->size + after.size();
        e.deflated = head.bytes().size() + rows->deflated + tail.bytes().size() + sizeof kDeflateEnd;
        e.offset = out.position();
        LocalHeader(out, e, zip64 || e.size >= kMax32 || e.deflated >= kMax32);
        out.Add(head.bytes());
        Reader piece(rows->fd);
        if (!CopyData(piece, 0, rows->deflated, out)) {
            return out.error() != 0 ? std::string(std::strerror(out.error()))
                                    : std::string("the rows kept for the workbook could not be read back");
        }
        out.Add(tail.bytes());
        out.Add(kDeflateEnd, sizeof kDeflateEnd);
    }
    const std::uint64_t directory = out.position();
    for (const Entry& e : entries) CentralHeader(out, e, zip64);
    const std::uint64_t directorySize = out.position() - directory;
    // If one of these values does not fit the end record, all of them move to the zip64 record.
    zip64 = zip64 || entries.size() >= 0xffff || directory >= kMax32 || directorySize >= kMax32;
    if (zip64) {
        const std::uint64_t end64 = out.position();
        out.U32(kEnd64Signature);
        // The size leaves out the signature and this field itself: 56 - 12 = 44.
        out.U64(44);
        out.U16(45);
        out.U16(45);
        out.U32(0);
        out.U32(0);
        out.U64(entries.size());
        out.U64(entries.size());
        out.U64(directorySize);
        out.U64(directory);
        out.U32(kEnd64LocatorSignature);
        out.U32(0);
        out.U64(end64);
        out.U32(1);
    }
    out.U32(kEndSignature);
    out.U16(0);
    out.U16(0);
    out.U16(zip64 ? 0xffff : static_cast<std::uint16_t>(entries.size()));
    out.U16(zip64 ? 0xffff : static_cast<std::uint16_t>(entries.size()));
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(directorySize));
    out.U32(zip64 ? kMax32 : static_cast<std::uint32_t>(directory));
    out.U16(0);
    // Add reports no failed write, so an error from any earlier flush comes out here as well.
    if (!out.Flush()) return std::strerror(out.error());
    return {};
}

}  // namespace quarn
