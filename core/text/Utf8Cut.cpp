#include "core/text/Utf8Cut.h"

namespace quarn {

namespace {

// Length of the well-formed UTF-8 character at the start of s, or 0 when none
// starts there (the table of well-formed byte sequences of Unicode 3.9).
std::size_t CharacterLength(std::string_view s) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the byte after the lead
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (s.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    }
    return length;
}

}  // namespace

std::string CutUtf8(std::string_view text, std::size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    while (!text.empty()) {
        std::size_t length = CharacterLength(text);
        const bool wellFormed = length > 0;
        if (!wellFormed) length = 1;
        if (out.size() + length > maxBytes) break;
        if (wellFormed) {
            out.append(text.substr(0, length));
        } else {
            out += '_';
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace quarn
