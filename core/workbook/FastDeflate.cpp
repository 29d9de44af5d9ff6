#include "core/workbook/FastDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quarn {
namespace {

constexpr unsigned kEndOfBlock = 256;
constexpr unsigned kLiteralSymbols = 286;  // literals, the end of a block and the 29 lengths
constexpr unsigned kDistanceSymbols = 30;

constexpr std::array<unsigned, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<unsigned, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<unsigned, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a block's header gives the lengths of the code-length code.
constexpr std::array<unsigned, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                       11, 4,  12, 3, 13, 2, 14, 1, 15};

struct Code {
    std::uint32_t bits = 0;  // as they go into the stream, least significant first
    std::uint8_t count = 0;
};

std::uint32_t Reversed(std::uint32_t code, unsigned length) {
    std::uint32_t r = 0;
    for (unsigned i = 0; i < length; ++i) r |= ((code >> i) & 1u) << (length - 1 - i);
    return r;
}

// The canonical Huffman code of the given code lengths.
template <std::size_t N>
std::array<Code, N> Canonical(const std::array<std::uint8_t, N>& lengths) {
    std::array<unsigned, 16> count{};
    for (std::uint8_t l : lengths) ++count[l];
    count[0] = 0;
    std::array<std::uint32_t, 16> next{};
    std::uint32_t code = 0;
    for (unsigned bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::array<Code, N> codes{};
    for (std::size_t i = 0; i < N; ++i) {
        if (lengths[i] == 0) continue;
        codes[i].bits = Reversed(next[lengths[i]]++, lengths[i]);
        codes[i].count = lengths[i];
    }
    return codes;
}

// The one code every piece uses, with its header, and the length and
// distance symbols ready with their extra bits.
struct Tables {
    std::array<std::uint8_t, kLiteralSymbols> literalLengths{};
    std::array<std::uint8_t, kDistanceSymbols> distanceLengths{};
    std::array<std::uint8_t, 19> codeLengthLengths{};
    std::array<Code, kLiteralSymbols> literal{};
    std::array<Code, 19> codeLength{};
    std::array<Code, 259> length{};                   // by the length copied, 3 to 258
    std::array<Code, kDeflateWindow + 1> distance{};  // by the distance, 1 to 32768

    Tables() {
        // Digits and the other characters of numbers are short, and so is
        // the length of the tag between two number cells (13 or 14 bytes);
        // everything else takes 10 bits, and the rarest 11, so that the
        // code is complete.
        literalLengths.fill(10);
        for (char c = '0'; c <= '9'; ++c) literalLengths[static_cast<unsigned char>(c)] = 4;
        for (char c : {'.', 'E', '-', '+'}) literalLengths[static_cast<unsigned char>(c)] = 5;
        literalLengths[266] = 5;
        unsigned space = 0;  // in 2^-11
        for (std::uint8_t l : literalLengths) space += 1u << (11 - l);
        unsigned rare = 0;
        while (space > 2048) {
            const unsigned symbol = rare < 32 ? rare : 255 - (rare - 32);
            literalLengths[symbol] = 11;
            --space;
            ++rare;
        }
        // Copies reach back one cell (13 to 48 bytes) or one row (385 to 3072).
        distanceLengths.fill(6);
        for (unsigned c = 7; c <= 10; ++c) distanceLengths[c] = 3;
        for (unsigned c = 17; c <= 22; ++c) distanceLengths[c] = 5;
        for (unsigned l : {10u, 5u}) codeLengthLengths[l] = 2;
        for (unsigned l : {11u, 4u, 3u, 6u}) codeLengthLengths[l] = 3;

        literal = Canonical(literalLengths);
        codeLength = Canonical(codeLengthLengths);
        const auto distanceCodes = Canonical(distanceLengths);
        for (unsigned s = 0; s < kLengthBase.size(); ++s) {
            const unsigned last = s + 1 < kLengthBase.size() ? kLengthBase[s + 1] : 259;
            const Code& code = literal[257 + s];
            for (unsigned l = kLengthBase[s]; l < last && l <= 258; ++l) {
                length[l].bits = code.bits | ((l - kLengthBase[s]) << code.count);
                length[l].count = static_cast<std::uint8_t>(code.count + kLengthExtra[s]);
            }
        }
        for (unsigned s = 0; s < kDistanceBase.size(); ++s) {
            const unsigned last = s + 1 < kDistanceBase.size() ? kDistanceBase[s + 1] : kDeflateWindow + 1;
            const Code& code = distanceCodes[s];
            for (unsigned d = kDistanceBase[s]; d < last; ++d) {
                distance[d].bits = code.bits | ((d - kDistanceBase[s]) << code.count);
                distance[d].count = static_cast<std::uint8_t>(code.count + kDistanceExtra[s]);
            }
        }
    }
};

const Tables& TheTables() {
    static const Tables tables;
    return tables;
}

}  // namespace

DeflatePiece::DeflatePiece() { TheTables(); }

void DeflatePiece::Reserve(std::size_t bits) {
    const std::size_t need = used_ + (pendingBits_ + bits) / 8 + 16;
    if (need > out_.size()) out_.resize(std::max(need, out_.size() * 2));
}

inline void DeflatePiece::Put(std::uint32_t bits, unsigned count) {
    pending_ |= static_cast<std::uint64_t>(bits) << pendingBits_;
    pendingBits_ += count;
    if (pendingBits_ >= 32) {
        const std::uint32_t word = static_cast<std::uint32_t>(pending_);
        const unsigned char bytes[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                        static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
        std::memcpy(out_.data() + used_, bytes, 4);
        used_ += 4;
        pending_ >>= 32;
        pendingBits_ -= 32;
    }
}

void DeflatePiece::Begin() {
    const Tables& t = TheTables();
    out_.clear();
    used_ = 0;
    pending_ = 0;
    pendingBits_ = 0;
    Reserve(3 + 5 + 5 + 4 + 19 * 3 + (kLiteralSymbols + kDistanceSymbols) * 3);
    Put(2u << 1, 3);  // not the last block; dynamic Huffman codes
    Put(kLiteralSymbols - 257, 5);
    Put(kDistanceSymbols - 1, 5);
    unsigned given = 19;  // the code-length code's lengths up to the last not zero
    while (given > 4 && t.codeLengthLengths[kCodeLengthOrder[given - 1]] == 0) --given;
    Put(given - 4, 4);
    for (unsigned i = 0; i < given; ++i) Put(t.codeLengthLengths[kCodeLengthOrder[i]], 3);
    for (std::uint8_t l : t.literalLengths) Put(t.codeLength[l].bits, t.codeLength[l].count);
    for (std::uint8_t l : t.distanceLengths) Put(t.codeLength[l].bits, t.codeLength[l].count);
}

void DeflatePiece::Literals(const char* text, std::size_t size) {
    const Tables& t = TheTables();
    Reserve(size * 11);
    for (std::size_t i = 0; i < size; ++i) {
        const Code& code = t.literal[static_cast<unsigned char>(text[i])];
        Put(code.bits, code.count);
    }
}

void DeflatePiece::Copy(std::size_t length, std::size_t distance) {
    const Tables& t = TheTables();
    Reserve((length / 258 + 1) * 40);
    while (length > 0) {
        std::size_t part = length;
        // A long copy goes in parts of at most 258, none shorter than 3.
        if (part > 258) part = length - 258 < 3 ? length - 3 : 258;
        const Code& l = t.length[part];
        const Code& d = t.distance[distance];
        Put(l.bits, l.count);
        Put(d.bits, d.count);
        length -= part;
    }
}

void DeflatePiece::End() {
    const Tables& t = TheTables();
    Reserve(64);
    Put(t.literal[kEndOfBlock].bits, t.literal[kEndOfBlock].count);
    // An empty stored block brings the stream to a byte boundary.
    Put(0, 3);
    while (pendingBits_ > 0) {
        out_[used_++] = static_cast<char>(pending_ & 0xff);
        pending_ >>= 8;
        pendingBits_ = pendingBits_ >= 8 ? pendingBits_ - 8 : 0;
    }
    const char sync[4] = {0, 0, static_cast<char>(0xff), static_cast<char>(0xff)};
    std::memcpy(out_.data() + used_, sync, 4);
    used_ += 4;
    out_.resize(used_);
}

}  // namespace quarn
