#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/FormatNumber.h"

namespace quarn {
namespace {

struct DisplayCase {
  double value;
  const char* expected;
};

TEST(FormatNumber, PicksThePatternFromTheMagnitude) {
  const std::vector<DisplayCase> cases = {
      // Zero and the positive bands, one value inside each.
      {0.0, "0"},
      {5E-03, "5.00E-03"},
      {0.00456, "4.56E-03"},
      {1E-300, "1.00E-300"},
      {0.01, "0.0100"},
      {0.05, "0.0500"},
      {0.5, "0.500"},
      {5.0, "5.00"},
      {50.0, "50.0"},
      {500.0, "500"},
      {99999.4, "99999"},
      {1E+05, "1.00E+05"},
      {123456.0, "1.23E+05"},
      {1E+11, "1.00E+11"},
      // Just below a threshold the finer pattern stays, even when rounding
      // carries the text over the threshold.
      {9.999, "10.00"},
      {std::nextafter(10.0, 0.0), "10.00"},
      {99.99, "100.0"},
      {0.09999, "0.1000"},
      {0.99999, "1.000"},
      {99999.7, "100000"},
      // Negatives: two decimals down to -100, whole numbers to -100000,
      // scientific beyond.
      {-5.0, "-5.00"},
      {-0.05, "-0.05"},
      {-99.999, "-100.00"},
      {-100.0, "-100"},
      {-12345.6, "-12346"},
      {-100000.0, "-100000"},
      {-2E+05, "-2.00E+05"},
      // Negative zero is zero.
      {-0.0, "0"},
  };
  for (const DisplayCase& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatNumber(c.value), c.expected);
  }
}

// The thresholds 0.01 and 0.1 are double constants: a single-precision 0.01
// lies just below 0.01 and so is shown in scientific notation, while a
// single-precision 0.1 lies just above 0.1.
TEST(FormatNumber, ComparesSinglePrecisionValuesAgainstDoubleThresholds) {
  EXPECT_EQ(FormatNumber(0.01f), "1.00E-02");
  EXPECT_EQ(FormatNumber(0.1f), "0.100");
}

TEST(FormatNumber, NonFiniteValuesGiveEmptyText) {
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(FormatNumber(std::numeric_limits<double>::infinity()), "");
  EXPECT_EQ(FormatNumber(-std::numeric_limits<double>::infinity()), "");
}

TEST(FormatNumber, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(FormatNumber(1.5, ','), "1,50");
  EXPECT_EQ(FormatNumber(0.05, ','), "0,0500");
  EXPECT_EQ(FormatNumber(123456.0, ','), "1,23E+05");
  EXPECT_EQ(FormatNumber(-5.0, ','), "-5,00");
  EXPECT_EQ(FormatNumber(500.0, ','), "500");
}

struct GeneralCase {
  float value;
  const char* expected;
};

TEST(GeneralText, WritesAtMostSevenSignificantDigits) {
  const std::vector<GeneralCase> cases = {
      {1E+11f, "1E+11"},
      {2.5E-05f, "2.5E-05"},
      {6E-10f, "6E-10"},
      {5.2596E-06f, "5.2596E-06"},
      {0.004383f, "0.004383"},
      {8.766E-05f, "8.766E-05"},
      {0.0001f, "0.0001"},
      {43830.0f, "43830"},
      {0.2f, "0.2"},
      {0.5f, "0.5"},
      {100.0f, "100"},
      {1000.0f, "1000"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {-5.0f, "-5"},
      {-2.5E-05f, "-2.5E-05"},
      {1.999988E+11f, "1.999988E+11"},
      {1E+07f, "1E+07"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {1.0f / 3.0f, "0.3333333"},
      {18.01528f, "18.01528"},
  };
  for (const GeneralCase& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(GeneralText(c.value), c.expected);
  }
}

TEST(GeneralText, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(GeneralText(1.5f, ','), "1,5");
  EXPECT_EQ(GeneralText(2.5E-05f, ','), "2,5E-05");
  EXPECT_EQ(GeneralText(100.0f, ','), "100");
}

}  // namespace
}  // namespace quarn
