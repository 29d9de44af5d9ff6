#pragma once

// Text of unknown origin (a chemical's name) made fit for a file name.

#include <cstddef>
#include <string>
#include <string_view>

namespace quarn {

// The longest base name, in bytes, of a file the program names: most file
// systems take at most 255 bytes in one name, and 200 leave room for a
// suffix such as " - Diagrams.pdf" or a row number and ".csv".
inline constexpr std::size_t kFileBaseNameBytes = 200;

// `text` as well-formed UTF-8 of at most maxBytes bytes: every byte that does
// not belong to a well-formed character (a stray continuation byte, 0xFF, an
// overlong form, a surrogate, a character cut short) is written '_', and the
// text is cut before the first character that would go past maxBytes, never
// inside one.
std::string CutUtf8(std::string_view text, std::size_t maxBytes);

// text made a file's base name: the characters that no common file system
// takes in a name (path separators, wildcards, quotes, control characters)
// written '_', then cut by CutUtf8 to kFileBaseNameBytes.
std::string FileBaseName(std::string_view text);

}  // namespace quarn
