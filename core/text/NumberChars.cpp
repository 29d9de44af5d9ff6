#include "core/text/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/text/ShortestFloat.h"

namespace quarn {

namespace fallback {

namespace {

// Copies a finished text into [first, last), or tells that it does not fit
// (to_chars then leaves the range's contents unspecified).
std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (text.size() > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// to_chars's words for what has no digits.
bool NonFinite(double value, std::string& text) {
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
        return true;
    }
    if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
        return true;
    }
    return false;
}

// A positive number m × 2^e written out exactly in decimal: every binary
// fraction has a finite decimal expansion, m × 2^e = m × 5^-e × 10^e. The
// value is digits[0].digits[1]... × 10^exponent, without trailing zeros;
// zero is the digits "0".
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal Exact(std::uint64_t m, int e) {
    if (m == 0) return {"0", 0};
    while ((m & 1) == 0 && e < 0) {
        m >>= 1;
        ++e;
    }
    std::vector<std::uint32_t> big = {static_cast<std::uint32_t>(m), static_cast<std::uint32_t>(m >> 32)};
    auto multiply = [&big](std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : big) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) big.push_back(static_cast<std::uint32_t>(carry));
    };
    int scale = 0;  // the value is big × 10^scale
    if (e >= 0) {
        for (int left = e; left > 0; left -= 31) multiply(1u << (left < 31 ? left : 31));
    } else {
        for (int left = -e; left > 0; left -= 13) {
            std::uint32_t five = 1;
            for (int i = 0; i < (left < 13 ? left : 13); ++i) five *= 5;
            multiply(five);
        }
        scale = e;
    }
    // Decimal digits, nine at a time from the lowest.
    std::string reversed;
    while (big.size() > 1 || big[0] != 0) {
        std::uint64_t rest = 0;
        for (std::size_t i = big.size(); i-- > 0;) {
            const std::uint64_t part = (rest << 32) | big[i];
            big[i] = static_cast<std::uint32_t>(part / 1000000000u);
            rest = part % 1000000000u;
        }
        while (big.size() > 1 && big.back() == 0) big.pop_back();
        for (int i = 0; i < 9; ++i) {
            reversed += static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
    }
    while (reversed.size() > 1 && reversed.back() == '0') reversed.pop_back();
    Decimal d;
    d.digits.assign(reversed.rbegin(), reversed.rend());
    d.exponent = static_cast<int>(d.digits.size()) - 1 + scale;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// The exact decimal of a finite double's magnitude.
Decimal Exact(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    if (biased == 0) return Exact(fraction, -1074);
    return Exact(fraction | (std::uint64_t{1} << 52), biased - 1075);
}

bool IsZero(const Decimal& d) { return d.digits == "0"; }

// The first `keep` significant digits, rounded half to even on the exact
// value (as printf rounds); keep may be 0 or negative (every digit falls
// away). A carry out of the first digit raises the exponent.
Decimal Round(const Decimal& d, int keep) {
    const int n = static_cast<int>(d.digits.size());
    if (IsZero(d) || keep >= n) return d;
    bool up = false;
    if (keep >= 0) {
        const char next = d.digits[static_cast<std::size_t>(keep)];
        const bool rest = keep + 1 < n;  // the digits have no trailing zeros
        const bool odd = keep > 0 && (d.digits[static_cast<std::size_t>(keep - 1)] - '0') % 2 == 1;
        up = next > '5' || (next == '5' && (rest || odd));
    }
    if (keep <= 0) return up ? Decimal{"1", d.exponent + 1 - keep} : Decimal{"0", 0};
    Decimal r{d.digits.substr(0, static_cast<std::size_t>(keep)), d.exponent};
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[static_cast<std::size_t>(i)] == '9') r.digits[static_cast<std::size_t>(i--)] = '0';
        if (i >= 0) {
            ++r.digits[static_cast<std::size_t>(i)];
        } else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.exponent;
        }
    }
    while (r.digits.size() > 1 && r.digits.back() == '0') r.digits.pop_back();
    return r;
}

// The digit of d in the place 10^place.
char DigitAt(const Decimal& d, int place) {
    const int index = d.exponent - place;
    if (IsZero(d) || index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// %.Nf of a rounded decimal.
std::string FixedText(const Decimal& d, int decimals) {
    std::string text;
    const int top = IsZero(d) || d.exponent < 0 ? 0 : d.exponent;
    for (int place = top; place >= 0; --place) text += DigitAt(d, place);
    if (decimals > 0) {
        text += '.';
        for (int place = -1; place >= -decimals; --place) text += DigitAt(d, place);
    }
    return text;
}

std::string ExponentText(int exponent) {
    std::string text = exponent < 0 ? "e-" : "e+";
    const std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    if (digits.size() < 2) text += '0';
    return text + digits;
}

// %.Ne of a decimal rounded to N + 1 digits.
std::string ScientificText(const Decimal& d, int decimals) {
    std::string text(1, d.digits[0]);
    if (decimals > 0) {
        text += '.';
        for (int i = 1; i <= decimals; ++i) {
            text += i < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(i)] : '0';
        }
    }
    return text + ExponentText(IsZero(d) ? 0 : d.exponent);
}

std::string Formatted(double value, std::chars_format format, int precision) {
    const Decimal exact = Exact(value);
    const std::string sign = std::signbit(value) ? "-" : "";
    if (precision < 0) precision = 6;  // as printf takes a negative precision
    if (format == std::chars_format::fixed) {
        return sign + FixedText(Round(exact, exact.exponent + 1 + precision), precision);
    }
    if (format == std::chars_format::scientific) return sign + ScientificText(Round(exact, precision + 1), precision);
    // general: %.Pg, then its trailing zeros dropped
    const int p = precision == 0 ? 1 : precision;
    const Decimal r = Round(exact, p);
    const int x = IsZero(r) ? 0 : r.exponent;
    const std::string body = (x < p && x >= -4) ? FixedText(r, p - 1 - x) : ScientificText(r, p - 1);
    const std::size_t e = body.find('e');
    std::string mantissa = body.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
    }
    return sign + mantissa + (e == std::string::npos ? std::string() : body.substr(e));
}

// -1, 0 or 1 as a is below, equal to or above b (both positive).
int Compare(const Decimal& a, const Decimal& b) {
    if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
    const int c = a.digits.compare(b.digits);  // no trailing zeros on either
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// The shortest digits that read back as a double: the nearest decimal with
// the fewest digits inside its rounding interval (the ends belong to it when
// the significand is even). The ends are the midpoints to the neighbours,
// exact binary fractions themselves.
Decimal ShortestDouble(double magnitude) {
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int biased = static_cast<int>(bits >> 52) & 0x7FF;
    const std::uint64_t m = biased == 0 ? fraction : fraction | (std::uint64_t{1} << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    const bool lowerCloser = fraction == 0 && biased > 1;  // the double below is nearer
    const Decimal exact = Exact(m, e);
    const Decimal high = Exact(4 * m + 2, e - 2);
    const Decimal low = Exact(4 * m - (lowerCloser ? 1 : 2), e - 2);
    const bool inclusive = (m & 1) == 0;
    for (int keep = 1;; ++keep) {
        const Decimal r = Round(exact, keep);
        const int l = Compare(low, r);
        const int h = Compare(r, high);
        if ((l < 0 || (inclusive && l == 0)) && (h < 0 || (inclusive && h == 0))) return r;
    }
}

// The shortest form of a finite, non-zero float below 2^64 in magnitude,
// built in place: the same characters as Shortest below, without its
// strings (a table of many numbers writes one per cell).
std::to_chars_result ShortestSmallFloat(char* first, char* last, float value) {
    char out[64];
    std::size_t at = 0;
    if (std::signbit(value)) out[at++] = '-';
    FloatDecimal d = ShortestDecimal(std::fabs(value));
    while (d.digits % 10 == 0) {
        d.digits /= 10;
        ++d.exponent;
    }
    char digits[10];
    int n = 0;
    for (std::uint32_t rest = d.digits; rest != 0; rest /= 10) digits[n++] = static_cast<char>('0' + rest % 10);
    for (int i = 0; i < n / 2; ++i) std::swap(digits[i], digits[n - 1 - i]);
    const int exponent = d.exponent + n - 1;
    // Scientific: d[.ddd]e±XX.
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int scientific = n + (n > 1 ? 1 : 0) + 2 + (magnitude < 100 ? 2 : 3);
    // Fixed: the digits with zeros after them, or a point among them, or 0.0…0
    // before them. A whole number from 2^24 on is written with the value's own
    // digits, which the float holds exactly and a 64-bit integer too.
    char whole[24];
    int wholeLength = 0;
    const bool large = exponent >= n - 1 && std::fabs(value) >= 16777216.0f;
    if (large) {
        wholeLength = static_cast<int>(
            std::to_chars(whole, whole + sizeof whole, static_cast<std::uint64_t>(std::fabs(value))).ptr - whole);
    }
    const int fixed = large ? wholeLength : exponent >= n - 1 ? exponent + 1 : exponent >= 0 ? n + 1 : n + 1 - exponent;
    if (fixed <= scientific) {
        if (large) {
            for (int i = 0; i < wholeLength; ++i) out[at++] = whole[i];
        } else if (exponent >= n - 1) {
            for (int i = 0; i < n; ++i) out[at++] = digits[i];
            for (int i = n; i <= exponent; ++i) out[at++] = '0';
        } else if (exponent >= 0) {
            for (int i = 0; i < n; ++i) {
                out[at++] = digits[i];
                if (i == exponent) out[at++] = '.';
            }
        } else {
            out[at++] = '0';
            out[at++] = '.';
            for (int i = -1; i > exponent; --i) out[at++] = '0';
            for (int i = 0; i < n; ++i) out[at++] = digits[i];
        }
    } else {
        out[at++] = digits[0];
        if (n > 1) {
            out[at++] = '.';
            for (int i = 1; i < n; ++i) out[at++] = digits[i];
        }
        out[at++] = 'e';
        out[at++] = exponent < 0 ? '-' : '+';
        if (magnitude >= 100) out[at++] = static_cast<char>('0' + magnitude / 100);
        out[at++] = static_cast<char>('0' + magnitude / 10 % 10);
        out[at++] = static_cast<char>('0' + magnitude % 10);
    }
    if (at > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, out, at);
    return {first + at, std::errc()};
}

std::to_chars_result Shortest(char* first, char* last, double value, bool isFloat) {
    std::string text;
    if (NonFinite(value, text)) return Put(first, last, text);
    if (std::signbit(value)) text = "-";
    if (value == 0) return Put(first, last, text + '0');
    std::string digits;
    int exponent = 0;
    if (isFloat) {
        FloatDecimal d = ShortestDecimal(static_cast<float>(std::fabs(value)));
        while (d.digits % 10 == 0) {
            d.digits /= 10;
            ++d.exponent;
        }
        digits = std::to_string(d.digits);
        exponent = d.exponent + static_cast<int>(digits.size()) - 1;
    } else {
        const Decimal d = ShortestDouble(std::fabs(value));
        digits = d.digits;
        exponent = d.exponent;
    }
    const int n = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += '.' + digits.substr(1);
    scientific += ExponentText(exponent);

    // Fixed notation; the shorter of the two is written, fixed on a tie.
    std::string fixed;
    if (exponent >= n - 1) {
        // A whole number is written with the value's own digits (the same as
        // the shortest ones while every whole number near it is held exactly).
        const bool heldExactly = std::fabs(value) < (isFloat ? 16777216.0 : 9007199254740992.0);
        fixed = heldExactly ? digits + std::string(static_cast<std::size_t>(exponent - n + 1), '0')
                            : FixedText(Exact(value), 0);
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    text += fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, text);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
    if (std::isfinite(value) && value != 0 && std::fabs(value) < 18446744073709551616.0f)
        return ShortestSmallFloat(first, last, value);
    return Shortest(first, last, value, true);
}

std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, false); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    std::string text;
    if (NonFinite(value, text)) return Put(first, last, text);
    return Put(first, last, Formatted(value, format, precision));
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    // [-] digits [. digits] [(e|E) [sign] digits], with at least one mantissa digit.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool nonZero = false;
    int digits = 0;
    for (; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
    if (p != last && *p == '.') {
        for (++p; p != last && IsDigit(*p); ++p, ++digits) nonZero = nonZero || *p != '0';
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* e = p + 1;
        if (e != last && (*e == '+' || *e == '-')) ++e;
        if (e != last && IsDigit(*e)) {
            while (e != last && IsDigit(*e)) ++e;
            p = e;
        }
    }
    // Most numbers typed or stored have few digits and a small exponent: the
    // digits as a whole number below 2^53 and a power of ten up to 10^22 are
    // both exact doubles, so one multiplication or division rounds correctly.
    // Other numbers are read by strtod, which is exact but slow here.
    std::uint64_t whole = 0;
    int scale = 0;
    int significant = 0;
    bool simple = true;
    const char* q = first;
    const bool negative = q != last && *q == '-';
    if (negative) ++q;
    bool afterPoint = false;
    for (; q != p && *q != 'e' && *q != 'E'; ++q) {
        if (*q == '.') {
            afterPoint = true;
            continue;
        }
        if (whole == 0 && *q == '0') {
            if (afterPoint) --scale;
            continue;
        }
        if (++significant > 15) {
            simple = false;
            break;
        }
        whole = whole * 10 + static_cast<std::uint64_t>(*q - '0');
        if (afterPoint) --scale;
    }
    if (simple && q != p) {  // the exponent
        const char* e = q + 1;
        const bool minus = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        int exponent = 0;
        for (; e != p; ++e) {
            if (exponent > 1000) {
                simple = false;
                break;
            }
            exponent = exponent * 10 + (*e - '0');
        }
        scale += minus ? -exponent : exponent;
    }
    if (simple && (whole == 0 || (scale >= -22 && scale <= 22))) {
        static constexpr double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        double read = static_cast<double>(whole);
        if (whole != 0) read = scale >= 0 ? read * kPow10[scale] : read / kPow10[-scale];
        value = negative ? -read : read;
        return {p, std::errc()};
    }
    const std::string text(first, p);
    const double read = std::strtod(text.c_str(), nullptr);
    if (std::isinf(read) || (read == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = read;
    return {p, std::errc()};
}

}  // namespace fallback

#if defined(__cpp_lib_to_chars) && !defined(QUARN_NUMBER_CHARS_FALLBACK)

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return std::to_chars(first, last, value, format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value, std::chars_format::general);
}

#else

std::to_chars_result ToChars(char* first, char* last, float value) { return fallback::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return fallback::ToChars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    return fallback::ToChars(first, last, value, format, precision);
}
// A float with a precision is written as the double it widens to, as printf does.
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision) {
    return fallback::ToChars(first, last, static_cast<double>(value), format, precision);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return fallback::FromChars(first, last, value);
}

#endif

}  // namespace quarn
