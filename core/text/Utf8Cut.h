#pragma once

// Text of unknown origin (a chemical's name) made fit for a file name.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn {

// `text` as well-formed UTF-8 of at most maxBytes bytes: every byte that does
// not belong to a well-formed character (a stray continuation byte, 0xFF, an
// overlong form, a surrogate, a character cut short) is written '_', and the
// text is cut before the first character that would go past maxBytes, never
// inside one.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

}  // namespace quarn
