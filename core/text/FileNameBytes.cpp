#include "core/text/FileNameBytes.h"

namespace quarn {

std::string CutUtf8ToBytes(std::string utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) return utf8;
    // The byte just past the cut starts a character unless it is a
    // continuation byte (10xxxxxx); step back until it starts one.
    std::size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(utf8[cut]) & 0xC0) == 0x80) --cut;
    utf8.resize(cut);
    return utf8;
}

}  // namespace quarn
