// The rows of a very large sheet, written by this library rather than by
// libxlsxwriter: each block of rows becomes the sheet's XML and is deflated at
// once, on whichever thread made the rows, into a piece that joins the others
// by plain concatenation. When the workbook is written, the sheet as
// libxlsxwriter wrote it (its heading row, panes, columns and filter) takes
// these rows after its own.
//
// Rows carry no cell references: each cell follows the one before it, and an
// empty cell that keeps its place is written as an empty element.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/workbook/FastDeflate.h"

namespace quarn {

class SheetXmlPiece {
public:
    // Starts a new piece (forgetting the last).
    void Begin();
    void RowStart();
    void RowEnd();
    // A number cell; a value that is not finite is an empty cell.
    void Number(double value);
    // A text cell (an inline string), cut and cleaned as CellText does.
    void Text(std::string_view text);
    // An empty cell that keeps the place of the next.
    void Empty();
    // Ends the piece: its deflated bytes, the size and CRC-32 of its XML.
    void End();

    const std::string& deflated() const { return deflate_.bytes(); }
    std::size_t size() const { return xml_.size(); }
    std::uint32_t crc() const { return crc_; }
    // The XML itself (for tests).
    const std::string& xml() const { return xml_; }

private:
    enum Tag : unsigned { kRow = 1, kRowEnd, kNumber, kNumberEnd, kText, kTextSpaced, kTextEnd, kEmpty };
    void Put(Tag tag);
    void Flush();
    void Variable(const char* text, std::size_t size);

    std::string xml_;
    DeflatePiece deflate_;
    std::uint32_t crc_ = 0;
    unsigned run_ = 0;          // the tags written since the last variable text, four bits each
    std::size_t runStart_ = 0;  // where they begin in xml_
    // Where each run of tags was last written in xml_ (plus one; 0: never).
    std::array<std::uint32_t, 4096> last_{};
};

// A sheet's rows on their way into the workbook: their deflated pieces, one
// after another, in a file of their own.
struct SheetRows {
    std::string entry;           // the sheet's name in the workbook's archive, "xl/worksheets/sheet1.xml"
    int fd = -1;                 // the pieces
    std::uint64_t deflated = 0;  // bytes in fd
    std::uint64_t size = 0;      // bytes of XML they hold
    std::uint32_t crc = 0;       // CRC-32 of that XML
    std::uint64_t rows = 0;      // rows they hold
};

// Writes to `out` the workbook archive `in` with each of `sheets` holding its
// rows after its own. Returns an empty text, or what went wrong. Sizes and
// offsets past 4 GB go into zip64 fields; with `zip64`, all of them do.
std::string SpliceSheetRows(int in, int out, const std::vector<SheetRows>& sheets, bool zip64 = false);

}  // namespace quarn
