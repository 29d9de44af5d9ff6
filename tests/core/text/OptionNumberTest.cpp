// One number syntax for every numeric option.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/text/OptionNumber.h"

namespace quarn {
namespace {

// Blanks around the number and a leading plus are accepted. Hexadecimal, inf, nan, digit grouping,
// blanks inside and values beyond a double's range are refused. In refused rows the value is only
// a filler.
TEST(OptionNumber, OneSyntaxForEveryOption) {
    struct Case {
        const char* text;
        bool number;
        double value;
    };
    const Case cases[] = {
        {"5", true, 5},      {" 5", true, 5},   {"5 ", true, 5},      {"+5", true, 5},
        {"1e3", true, 1000}, {"5.0", true, 5},  {"-2.5", true, -2.5}, {"1e300", true, 1e300},
        {"0x10", false, 0},  {"inf", false, 0}, {"nan", false, 0},    {"1,000", false, 0},
        {"", false, 0},      {" ", false, 0},   {"1e400", false, 0},  {"5 5", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        const auto v = ReadOptionNumber(c.text);
        // This has to be an ASSERT: a missing value must end the test before *v is read.
        ASSERT_EQ(v.has_value(), c.number);
        if (c.number) {
            EXPECT_EQ(*v, c.value);
        }
    }
}

// The two rows at 2^64 show that the digits must be read exactly: 18446744073709551615 and
// 18446744073709551616 round to the same double, yet the first fits and the second is out of
// range.
TEST(OptionNumber, WholeNumbersInRange) {
    struct Case {
        const char* text;
        WholeOption outcome;
        std::uint64_t value;
    };
    const Case cases[] = {
        {"10", WholeOption::Ok, 10},
        {" 10 ", WholeOption::Ok, 10},
        {"+10", WholeOption::Ok, 10},
        {"1e3", WholeOption::Ok, 1000},
        {"1000.0", WholeOption::Ok, 1000},
        {"18446744073709551615", WholeOption::Ok, 18446744073709551615u},
        {"18446744073709551616", WholeOption::OutOfRange, 0},
        {"1.5", WholeOption::NotWhole, 0},
        {"-1", WholeOption::OutOfRange, 0},
        {"0x10", WholeOption::NotANumber, 0},
        {"ten", WholeOption::NotANumber, 0},
        {"1e20", WholeOption::OutOfRange, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::uint64_t v = 0;
        EXPECT_EQ(ReadWholeOption(c.text, 0, UINT64_MAX, v), c.outcome);
        if (c.outcome == WholeOption::Ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    std::uint64_t v = 0;
    // Both limits belong to the range and apply to the value, not its spelling: with 1 to 100, 1e2
    // is accepted as 100, while 0 and 101 are refused.
    EXPECT_EQ(ReadWholeOption("0", 1, 100, v), WholeOption::OutOfRange);
    EXPECT_EQ(ReadWholeOption("1e2", 1, 100, v), WholeOption::Ok);
    EXPECT_EQ(ReadWholeOption("101", 1, 100, v), WholeOption::OutOfRange);
}

}  // namespace
}  // namespace quarn
