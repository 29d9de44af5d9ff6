/*
 * Reads the numeric options, the shared field parser deciding what counts as a number.
 * ReadWholeOption takes plain digits as integers and sends other spellings through
 * ReadOptionNumber, which turns to strtod only for numbers too large for single precision.
 */
#include "core/text/OptionNumber.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/text/FormatNumber.h"

namespace quarn {
namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

std::optional<double> ReadOptionNumber(std::string_view text) {
    const FieldValue parsed = ParseFieldValue(text);
    if (parsed.status == FieldParse::Ok) return parsed.exact;
    if (parsed.status != FieldParse::Overflow) return std::nullopt;
    // Beyond single precision: still a number for an option, when a double
    // holds it. The syntax has been checked; strtod only reads it.
    const std::string copy(Trimmed(text));
    const double value = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

WholeOption ReadWholeOption(std::string_view text, std::uint64_t low, std::uint64_t high, std::uint64_t& value) {
    std::string_view plain = Trimmed(text);
    if (!plain.empty() && plain[0] == '+') plain.remove_prefix(1);
    if (!plain.empty() && plain.find_first_not_of("0123456789") == std::string_view::npos) {
        std::uint64_t v = 0;
        const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
        // Digits too many for 64 bits end here and are not retried as a double, which would lose
        // their last digits.
        if (ec == std::errc::result_out_of_range) return WholeOption::OutOfRange;
        if (ec != std::errc() || end != plain.data() + plain.size()) return WholeOption::NotANumber;
        if (v < low || v > high) return WholeOption::OutOfRange;
        // The caller's `value` is written only after the range test here, so a refused run of
        // digits leaves it as it was.
        value = v;
        return WholeOption::Ok;
    }
    const std::optional<double> number = ReadOptionNumber(text);
    if (!number) return WholeOption::NotANumber;
    if (*number != std::floor(*number)) return WholeOption::NotWhole;
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53
    if (*number < static_cast<double>(low) || *number > static_cast<double>(high) || *number > kExactWhole) {
        return WholeOption::OutOfRange;
    }
    // -0 is 0.
    value = static_cast<std::uint64_t>(std::fabs(*number));
    // The bounds were rounded when compared as doubles, so the integer is compared again: with
    // `low` 2^53 + 1, which rounds to 2^53, "9007199254740992.0" passes the test above and is
    // refused here.
    return value >= low && value <= high ? WholeOption::Ok : WholeOption::OutOfRange;
}

}  // namespace quarn
