// The one number syntax of every numeric option of the command-line tool
// (--uncertainty, --seed, --cf, --emissions) and of the Python module's
// arguments: the syntax of an input field (core/text/FormatNumber.h,
// ParseFieldValue): blanks around it, an optional sign, decimal digits with an
// optional point, an optional exponent. "5", " 5", "5 ", "+5", "1e3" and
// "5.0" are all five or a thousand; "0x10", "inf", "nan", "1,000" and "" are
// not numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quarn {

// The number a text spells in that syntax, in double precision; nothing when
// it spells none or one beyond the double range.
std::optional<double> ReadOptionNumber(std::string_view text);

// A whole number from `low` to `high` in that syntax ("1e3" and "1000.0" are
// 1000). A text of plain digits is read exactly, whatever its size, so every
// 64-bit seed can be given; a number with a point or an exponent must be
// whole and at most 2^53, where doubles stop holding every whole number.
enum class WholeOption { Ok, NotANumber, NotWhole, OutOfRange };
WholeOption ReadWholeOption(std::string_view text, std::uint64_t low, std::uint64_t high, std::uint64_t& value);

}  // namespace quarn
