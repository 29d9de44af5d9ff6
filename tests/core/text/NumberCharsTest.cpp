// The fallback number conversions against the standard library's: the same
// characters for every form core/ writes.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/text/NumberChars.h"

namespace quarn {
namespace {

// Turns a conversion result into a string. The conversions write no terminating NUL, so the length
// comes only from result.ptr. EXPECT is used because ASSERT cannot stand in a function that
// returns a value; a failed conversion is therefore reported and the text is still returned.
std::string Text(std::to_chars_result result, const char* buffer) {
    const char* end = result.ptr;
    EXPECT_EQ(result.ec, std::errc());
    return std::string(buffer, end);
}

std::string Native(float v) {
    char b[64];
    return Text(std::to_chars(b, b + sizeof b, v), b);
}
std::string Ours(float v) {
    char b[64];
    return Text(fallback::ToChars(b, b + sizeof b, v), b);
}
std::string Native(double v) {
    char b[400];
    return Text(std::to_chars(b, b + sizeof b, v), b);
}
std::string Ours(double v) {
    char b[400];
    return Text(fallback::ToChars(b, b + sizeof b, v), b);
}
// The buffer must hold the longest fixed form the tests ask for: the largest double has 309 digits
// before the point, and with a sign, the point and 4 decimals that makes 315 characters, below
// 400.
std::string Native(double v, std::chars_format f, int precision) {
    char b[400];
    return Text(std::to_chars(b, b + sizeof b, v, f, precision), b);
}
std::string Ours(double v, std::chars_format f, int precision) {
    char b[400];
    return Text(fallback::ToChars(b, b + sizeof b, v, f, precision), b);
}

// Copying the bytes gives the float with exactly this bit pattern; a cast would convert the
// integer's value instead, so 1 would become 1.0f and not the smallest subnormal.
float FloatOf(std::uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Values at the edges of every pattern and form: thresholds and the numbers
// beside them, rounding carries, whole numbers past the exactly held ones,
// the extremes of both types.
std::vector<double> EdgeValues() {
    // Some of these literals are not held exactly: 9007199254740993 is 2^53 + 1 and becomes 2^53,
    // and 1E+23 lies between two doubles, so its shortest text depends on correct rounding when it
    // is read back.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  5E-03,
                                  0.00456,
                                  1E-300,
                                  0.01,
                                  0.05,
                                  0.5,
                                  5.0,
                                  50.0,
                                  500.0,
                                  99999.4,
                                  1E+05,
                                  123456.0,
                                  1E+11,
                                  9.999,
                                  99.99,
                                  0.09999,
                                  0.99999,
                                  99999.7,
                                  -5.0,
                                  -0.05,
                                  -99.999,
                                  -100.0,
                                  -12345.6,
                                  -100000.0,
                                  -2E+05,
                                  1.5,
                                  273.15,
                                  0.1,
                                  1E+23,
                                  9007199254740993.0,
                                  1.999988E+11,
                                  43830.0,
                                  18.01528,
                                  12345678.0,
                                  9999999.0,
                                  2.5E-05,
                                  6E-10,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<float>::max(),
                                  std::numeric_limits<float>::min(),
                                  std::numeric_limits<float>::denorm_min()};
    for (double threshold : {0.01, 0.1, 1.0, 10.0, 100.0, 1E+05, 1E+07, 16777216.0}) {
        for (double t : {threshold, -threshold}) {
            values.push_back(std::nextafter(t, 0.0));
            values.push_back(std::nextafter(t, HUGE_VAL));
            // Rounding to single precision moves a threshold such as 0.01 or 0.1 slightly off its
            // double value, which gives a number with a long decimal expansion right beside the
            // threshold.
            values.push_back(static_cast<float>(t));
            values.push_back(std::nextafter(static_cast<float>(t), 0.0f));
        }
    }
    // The seed is fixed, so each call builds the same list and a failure can be repeated.
    std::mt19937_64 random(34);
    for (int i = 0; i < 20000; ++i) {
        // Random bit patterns spread the values evenly over the exponents, from subnormals to the
        // largest numbers. One pattern in 2048 has the exponent of infinity or NaN and is dropped,
        // because the tests that use this list expect finite values.
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
        // and the magnitudes the program shows, with their float roundings
        const double shown = std::ldexp(static_cast<double>(random() % 1000000) / 1000000.0 + 0.5,
                                        static_cast<int>(random() % 120) - 60);
        // The factor runs from 0.5 to just under 1.5 and the exponent from -60 to 59, so these
        // values lie between about 4.3E-19 and 8.6E+17.
        values.push_back(shown);
        values.push_back(static_cast<float>(-shown));
    }
    return values;
}

// Precisions 0 to 4 cover the decimals that the number patterns use, scientific text has two
// decimals, and general text has seven significant digits. ASSERT stops at the first difference,
// since one mistake could otherwise be reported for thousands of values.
TEST(NumberChars, FixedScientificAndGeneralAsTheStandardLibrary) {
    for (double v : EdgeValues()) {
        for (int precision = 0; precision <= 4; ++precision) {
            ASSERT_EQ(Ours(v, std::chars_format::fixed, precision), Native(v, std::chars_format::fixed, precision))
                << v;
        }
        ASSERT_EQ(Ours(v, std::chars_format::scientific, 2), Native(v, std::chars_format::scientific, 2)) << v;
        const float f = static_cast<float>(v);
        // A double too large for a float has no finite single-precision value and is skipped here.
        // One too small rounds to zero or a subnormal and is still compared.
        if (std::isfinite(f)) {
            char b[64];
            const std::string native = Text(std::to_chars(b, b + sizeof b, f, std::chars_format::general, 7), b);
            // Here f widens to double, which is exact, while the library is called with the float
            // itself. Both must therefore write the same seven digits.
            ASSERT_EQ(Ours(f, std::chars_format::general, 7), native) << v;
        }
    }
}

// The shortest form has just enough digits to read back as the same double. The failure message
// prints that text because streaming v itself would round it to six digits.
TEST(NumberChars, ShortestDoublesAsTheStandardLibrary) {
    for (double v : EdgeValues()) ASSERT_EQ(Ours(v), Native(v)) << Native(v);
    // EdgeValues holds finite numbers only, so infinities and NaN are tried here. Comparing text
    // also works for NaN, which never equals itself as a number.
    for (double v : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(Ours(v), Native(v));
    }
}

// Every positive float when QUARN_ALL_FLOATS is set (some minutes); else one
// float in 509 over the whole range, every subnormal's first 4096 and every
// float of the binades where the whole numbers stop being held exactly.
TEST(NumberChars, ShortestFloatsAsTheStandardLibrary) {
    // Only the presence of the variable counts: setting it to 0 also selects the full run.
    const bool all = std::getenv("QUARN_ALL_FLOATS") != nullptr;
    // Returns false on a mismatch so that the loops can stop at the first one. The message gives
    // the bit pattern, from which FloatOf rebuilds the exact value.
    auto check = [](std::uint32_t bits) {
        const float v = FloatOf(bits);
        const std::string native = Native(v);
        if (Ours(v) != native) {
            ADD_FAILURE() << "bits " << bits << ": " << Ours(v) << " for " << native;
            return false;
        }
        return true;
    };
    const std::uint32_t end = 0x7F800000u;  // the first that is not finite
    if (all) {
        // Bit patterns of positive floats sort in the same order as their values, so counting up
        // from 0 visits each finite one once, from zero to the largest.
        for (std::uint32_t bits = 0; bits < end; ++bits) {
            if (!check(bits)) return;
        }
        return;
    }
    // A step of 2039 gives about 1.05 million floats, some 4114 in each power-of-two range of 2^23
    // patterns. The step is odd, so the low bits of the mantissa change from sample to sample.
    for (std::uint32_t bits = 0; bits < end; bits += 2039) {
        if (!check(bits)) return;
    }
    // Pattern n is n times 2^-149 here. These numbers have few significant bits, and their
    // neighbours are far apart relative to their size, so very few digits identify them.
    for (std::uint32_t bits = 1; bits <= 4096; ++bits) {
        if (!check(bits)) return;
    }
    // From 2^23 neighbouring floats are 1 apart. The loop covers 8388608 up to, but not including,
    // 12582912 and tries one pattern in 31.
    const std::uint32_t from = 0x4B000000u;  // 2^23
    for (std::uint32_t bits = from; bits < from + (1u << 22); bits += 31) {
        // Setting the top bit gives the same number with a minus sign; the other loops try no
        // negative floats.
        if (!check(bits) || !check(bits | 0x80000000u)) return;
    }
}

TEST(NumberChars, ReadsNumbersAsTheStandardLibrary) {
    // The texts include whole matches, numbers followed by other characters, exponents without
    // digits, results too large or too small for a double, and texts with no number. No outcome is
    // written down, as the library's answer is the expected one.
    std::vector<std::string> texts = {"5",
                                      "-5",
                                      "5.",
                                      ".5",
                                      "-.5",
                                      "0",
                                      "1e3",
                                      "1E+3",
                                      "1.5e-3",
                                      "2.5E-05",
                                      "-3E+38",
                                      "3.4E+38",
                                      "007",
                                      "4E+38",
                                      "1e39",
                                      "1e400",
                                      "-1e400",
                                      "1e99999999999999999999",
                                      "1E-39",
                                      "1e-50",
                                      "-1e-400",
                                      "1e-320",
                                      "12abc",
                                      "1e3x",
                                      "7.5 kg",
                                      "1e",
                                      "1e+",
                                      "2E-2",
                                      ".5x",
                                      "1,5",
                                      "1 2",
                                      "1000",
                                      "0.000000000000000000001e-300",
                                      "abc",
                                      "-",
                                      ".",
                                      "e5",
                                      "123456789012345678901234567890",
                                      "2.2250738585072011e-308"};
    std::mt19937_64 random(7);
    // Adds shortest texts of products between 0 and about 1E+24, many with long digit strings that
    // need correct rounding.
    for (int i = 0; i < 20000; ++i)
        texts.push_back(
            Native(static_cast<double>(random() % 100000) * std::pow(10.0, static_cast<int>(random() % 40) - 20)));
    for (const std::string& text : texts) {
        double ours = -1.0;
        double native = -1.0;
        const auto a = fallback::FromChars(text.data(), text.data() + text.size(), ours);
        const auto b = std::from_chars(text.data(), text.data() + text.size(), native, std::chars_format::general);
        ASSERT_EQ(a.ec, b.ec) << text;
        // The end pointer must agree after errors too, because a caller uses it to see how much of
        // the text was taken. For 12abc it stands at the a.
        ASSERT_EQ(a.ptr, b.ptr) << text;
        if (a.ec == std::errc()) {
            // Compares the bits, since == would accept -0.0 for 0.0. The values are compared only
            // after success.
            ASSERT_EQ(std::memcmp(&ours, &native, sizeof ours), 0) << text;
        }
    }
}

}  // namespace
}  // namespace quarn
