#include "core/text/NumberChars.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace quarn {

namespace fallback {

namespace {

// Copies a finished text into [first, last), or tells that it does not fit
// (to_chars then leaves the range's contents unspecified).
std::to_chars_result Put(char* first, char* last, const char* text, std::size_t length) {
    if (length > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text, length);
    return {first + length, std::errc()};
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

// The shortest digits that read back as value (a finite, non-zero float when
// isFloat, else a double), the nearest of them to it: the correctly rounded
// p-digit decimal for the least p that reads back. Reading back holds for
// every p beyond the least, so the least is found by halving.
void ShortestDigits(double value, bool isFloat, std::string& digits, int& exponent) {
    char buffer[40];
    auto readsBack = [&](int p) {
        std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, value);
        if (isFloat) return std::strtof(buffer, nullptr) == static_cast<float>(value);
        return std::strtod(buffer, nullptr) == value;
    };
    int low = 1;
    int high = isFloat ? 9 : 17;  // these many digits always read back
    while (low < high) {
        const int mid = (low + high) / 2;
        if (readsBack(mid)) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    readsBack(low);
    // buffer holds [-]d[.ddd]e±XX
    const char* p = buffer;
    if (*p == '-') ++p;
    digits.clear();
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    exponent = std::atoi(p + 1);
}

std::to_chars_result Shortest(char* first, char* last, double value, bool isFloat) {
    std::string text;
    if (NonFinite(value, text)) return Put(first, last, text.data(), text.size());
    if (std::signbit(value)) text = "-";
    if (value == 0) {
        text += '0';
        return Put(first, last, text.data(), text.size());
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), isFloat, digits, exponent);
    const int n = static_cast<int>(digits.size());

    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += '.' + digits.substr(1);
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exponentText;

    // Fixed notation; the shorter of the two is written, fixed on a tie.
    std::string fixed;
    if (exponent >= n - 1) {
        fixed = digits + std::string(static_cast<std::size_t>(exponent - n + 1), '0');
    } else if (exponent >= 0) {
        fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + '.' +
                digits.substr(static_cast<std::size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    if (fixed.size() <= scientific.size()) {
        // A whole number is written with the value's own digits (the same as the
        // shortest ones while every whole number near it is held exactly).
        if (exponent >= n - 1) {
            char exact[400];
            std::snprintf(exact, sizeof exact, "%.0f", std::fabs(value));
            fixed = exact;
        }
        text += fixed;
    } else {
        text += scientific;
    }
    return Put(first, last, text.data(), text.size());
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Shortest(first, last, value, true); }

std::to_chars_result ToChars(char* first, char* last, double value) { return Shortest(first, last, value, false); }

std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision) {
    std::string text;
    if (NonFinite(value, text)) return Put(first, last, text.data(), text.size());
    const char* conversion = "%.*g";
    if (format == std::chars_format::fixed) {
        conversion = "%.*f";
    } else if (format == std::chars_format::scientific) {
        conversion = "%.*e";
    }
    if (precision < 0) precision = 6;  // as printf takes a negative precision
    const int length = std::snprintf(nullptr, 0, conversion, precision, value);
    text.resize(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), conversion, precision, value);
    return Put(first, last, text.data(), static_cast<std::size_t>(length));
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
