#pragma once

// Floating-point numbers to and from text exactly as std::to_chars and
// std::from_chars do it, for every build. A standard library that has these
// conversions for float and double (it defines __cpp_lib_to_chars) is used
// as it is; one that lacks them (the WebAssembly build's) gets the fallback
// below, which writes the same characters: the C conversions printf and
// strtod, which are exact in the C locale, wrapped to give to_chars's forms.
//
// Every writer of a number in core/ calls these instead of the std names for
// a float or double, so that the same files come out of every build.

#include <charconv>

namespace quarn {

// std::to_chars(first, last, value): the shortest text that reads back as
// the value, fixed or scientific notation, whichever is shorter.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
// std::to_chars(first, last, value, format, precision) for fixed, scientific
// and general (the printf conversions %.Nf, %.Ne, %.NG in lower case).
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format, int precision);
// std::from_chars(first, last, value, general): a decimal number (optional
// minus sign, digits with an optional point, optional exponent), correctly
// rounded; result_out_of_range (the value left alone) when it is beyond the
// double range or so small it would read as zero.
std::from_chars_result FromChars(const char* first, const char* last, double& value);

// The fallback, compiled in every build so that a native test can hold it
// to the standard library's conversions. Defining QUARN_NUMBER_CHARS_FALLBACK
// makes the functions above use it even where the standard library has its
// own, so that the number tests can run over it natively.
namespace fallback {
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::to_chars_result ToChars(char* first, char* last, double value, std::chars_format format, int precision);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
}  // namespace fallback

}  // namespace quarn
