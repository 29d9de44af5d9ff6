// A sheet's rows as XML deflated in pieces: zlib reads back exactly the text,
// whether a piece is one row or many, whatever its texts, and pieces made
// apart join into one stream.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/workbook/StreamedSheet.h"

namespace {

// The text of a raw deflate stream, or "(not a stream)" when zlib refuses it
// or finds it unfinished.
std::string Inflated(const std::string& stream) {
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK) return "(not a stream)";
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string out;
    int status = Z_OK;
    while (status == Z_OK) {
        char buffer[1 << 14];
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        status = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return status == Z_STREAM_END && z.avail_in == 0 ? out : "(not a stream)";
}

std::string Closed(const std::string& pieces) {
    return pieces + std::string(reinterpret_cast<const char*>(quarn::kDeflateEnd), sizeof quarn::kDeflateEnd);
}

TEST(StreamedSheet, CellsAreTheSheetsXml) {
    quarn::SheetXmlPiece piece;
    piece.Begin();
    piece.RowStart();
    piece.Number(1.5);
    piece.Number(-2.5e-7);
    piece.Number(1e21);
    piece.Text("Tom & Jerry <3>");
    piece.Empty();
    piece.Number(std::nan(""));
    piece.Text(" leading");
    piece.Text("bell\x07 and \xff");
    piece.RowEnd();
    piece.End();
    const std::string want =
        "<row><c><v>1.5</v></c><c><v>-2.5E-07</v></c><c><v>1E+21</v></c>"
        "<c t=\"inlineStr\"><is><t>Tom &amp; Jerry &lt;3&gt;</t></is></c><c/><c/>"
        "<c t=\"inlineStr\"><is><t xml:space=\"preserve\"> leading</t></is></c>"
        "<c t=\"inlineStr\"><is><t>bell_ and _</t></is></c></row>";
    EXPECT_EQ(piece.xml(), want);
    EXPECT_EQ(Inflated(Closed(piece.deflated())), want);
    EXPECT_EQ(piece.size(), want.size());
    EXPECT_EQ(piece.crc(), ::crc32(0, reinterpret_cast<const Bytef*>(want.data()), static_cast<uInt>(want.size())));
}

// Many rows: the tags repeat near and far (a row longer than the 32 KB a copy
// reaches), every byte value occurs in a text, and three pieces made apart
// are one stream once joined.
TEST(StreamedSheet, PiecesJoinIntoOneStream) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    const std::string longName(40000, 'x');  // cut to a cell's 32,767 characters
    std::string joined, xml;
    for (int p = 0; p < 3; ++p) {
        quarn::SheetXmlPiece piece;
        piece.Begin();
        for (int r = 0; r < 400; ++r) {
            piece.RowStart();
            piece.Text("chemical " + std::to_string(r));
            for (int c = 0; c < 30; ++c) piece.Number((r + 1) * std::pow(10.0, c - 15) / 7);
            if (r % 97 == 0) piece.Text(everyByte);
            if (r == 200 && p == 1) piece.Text(longName);
            for (int e = 0; e < r % 5; ++e) piece.Empty();
            piece.Number(r);
            piece.RowEnd();
        }
        piece.End();
        EXPECT_EQ(Inflated(Closed(piece.deflated())), piece.xml()) << p;
        joined += piece.deflated();
        xml += piece.xml();
    }
    EXPECT_NE(xml.find(std::string(32767, 'x') + "</t>"), std::string::npos);
    EXPECT_EQ(Inflated(Closed(joined)), xml);
    // Unclosed, the stream is unfinished: each piece leaves it open.
    EXPECT_EQ(Inflated(joined), "(not a stream)");
}

}  // namespace
