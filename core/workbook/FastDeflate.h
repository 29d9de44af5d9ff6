// A raw deflate stream made quickly, for the rows of a large sheet.
//
// A sheet's rows are mostly the digits of numbers between the same few tags.
// The writer of the text knows where each tag was last written, so it needs
// no search for repeats: it asks for the copy itself (Copy) and hands the
// digits over as literals. Every piece is one dynamic-Huffman block with a
// code fixed in advance, short for digits and the copy of a tag, that ends
// on a byte boundary and is not the last block of the stream. Pieces made
// apart (on different threads) therefore join by plain concatenation into one
// stream, which kDeflateEnd closes. zlib reads what this writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quarn {

// An empty last block: the end of a stream of pieces.
inline constexpr unsigned char kDeflateEnd[2] = {0x03, 0x00};

// Copies reach at most this far back.
inline constexpr std::size_t kDeflateWindow = 32768;

class DeflatePiece {
public:
    DeflatePiece();

    // Starts a new piece, forgetting the last (its bytes included).
    void Begin();
    // Bytes as they are.
    void Literals(const char* text, std::size_t size);
    // `length` bytes (3 or more) that repeat those `distance` bytes back
    // (1 to kDeflateWindow) in the text of this piece.
    void Copy(std::size_t length, std::size_t distance);
    // Ends the piece on a byte boundary (not as the stream's last block).
    void End();

    // The piece's bytes, once ended.
    const std::string& bytes() const { return out_; }

private:
    void Put(std::uint32_t bits, unsigned count);
    void Reserve(std::size_t bits);

    std::string out_;
    std::size_t used_ = 0;  // bytes of out_ written; the rest is room
    std::uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
};

}  // namespace quarn
