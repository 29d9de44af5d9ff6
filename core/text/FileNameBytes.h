#pragma once

// The length limit of the file names the program proposes. Most file systems
// take at most 255 bytes in one name; a base name of at most 200 bytes
// leaves room for a suffix such as " - Diagrams.pdf" everywhere.

#include <cstddef>
#include <string>

namespace quarn {

inline constexpr std::size_t kFileBaseNameBytes = 200;

// The longest start of utf8 that holds at most maxBytes bytes and ends on a
// character boundary: a character whose bytes do not all fit is left out
// whole, never cut in the middle. Text that fits is returned as it is.
std::string CutUtf8ToBytes(std::string utf8, std::size_t maxBytes);

}  // namespace quarn
