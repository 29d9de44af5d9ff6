/*
 * Checks the two ways of turning text into numbers. ParseFieldValue is strict: the whole text must
 * be a number, and it reports a status along with the value in double and in single precision.
 * LeadingNumber is lenient: it reads as much of a number as the text begins with and returns 0
 * when there is none. Most tests run a table of texts through one of them, with SCOPED_TRACE
 * naming the text that failed.
 */
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/FormatNumber.h"

namespace quarn {
namespace {

struct ParseCase {
  const char* text;
  FieldParse status;
  double exact;  // checked only when status is Ok
};

TEST(ParseFieldValue, AcceptsPlainDecimalAndExponentForms) {
  const std::vector<ParseCase> cases = {
      {"5", FieldParse::Ok, 5.0},
      {"  5  ", FieldParse::Ok, 5.0},
      {"+5", FieldParse::Ok, 5.0},
      {"-5", FieldParse::Ok, -5.0},
      {"5.", FieldParse::Ok, 5.0},
      {".5", FieldParse::Ok, 0.5},
      {"-.5", FieldParse::Ok, -0.5},
      {"0", FieldParse::Ok, 0.0},
      {"1e3", FieldParse::Ok, 1000.0},
      {"1E+3", FieldParse::Ok, 1000.0},
      {"1.5e-3", FieldParse::Ok, 0.0015},
      {"2.5E-05", FieldParse::Ok, 2.5E-05},
      {" -3E+38 ", FieldParse::Ok, -3E+38},
      {"3.4E+38", FieldParse::Ok, 3.4E+38},
      {"007", FieldParse::Ok, 7.0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const FieldValue field = ParseFieldValue(c.text);
    ASSERT_EQ(field.status, c.status);
    // Compared without tolerance: the parse must yield the same double as the literal in the
    // table, and the value must be that double narrowed to float.
    EXPECT_EQ(field.exact, c.exact);
    EXPECT_EQ(field.value, static_cast<float>(c.exact));
  }
}

TEST(ParseFieldValue, RejectsTextThatDoesNotSpellANumber) {
  // Spaces around a number are accepted above, but spaces alone, a space inside or a leading tab
  // are not. Commas are refused both as decimal and as thousands separators.
  const std::vector<const char*> texts = {
      " ",    "   ",  "abc",  "1,5",  "1e",   "1e+",  "e5",    "--1",  "+-1", "1 2",
      "+",    "-",    ".",    "..5",  "1.2.3", "5e.3", "1e3.5", "inf",  "nan", "-inf",
      "0x10", "1d3",  "5kg",  "$5",   "1,000", "\t5",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const FieldValue field = ParseFieldValue(text);
    EXPECT_EQ(field.status, FieldParse::NonNumeric);
    EXPECT_EQ(field.value, 0.0f);
  }
}

TEST(ParseFieldValue, OnlyExactlyEmptyTextIsEmpty) {
  EXPECT_EQ(ParseFieldValue("").status, FieldParse::Empty);
  EXPECT_EQ(ParseFieldValue(" ").status, FieldParse::NonNumeric);
}

TEST(ParseFieldValue, MagnitudesBeyondSinglePrecisionOverflow) {
  // The largest float is about 3.4028E+38, so 3.4E+38 still passes above while 3.5E+38 overflows.
  // 1e39 would fit a double and 1e400 would not, yet both report the same status; the last
  // exponent is too large even for a 64-bit integer.
  for (const char* text : {"4E+38", "-4E+38", "3.5E+38", "1e39", "1e400", "-1e400",
                           "1e99999999999999999999"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseFieldValue(text).status, FieldParse::Overflow);
  }
}

// Tiny magnitudes are numbers: they become tiny or zero floats, and the
// magnitude test of the input rules turns them away, not the parse.
TEST(ParseFieldValue, TinyMagnitudesAreNumbers) {
  const FieldValue tiny = ParseFieldValue("1E-39");
  ASSERT_EQ(tiny.status, FieldParse::Ok);
  EXPECT_GT(tiny.value, 0.0f);
  EXPECT_LT(tiny.value, FLT_MIN);  // below the normal range

  // The smallest float above zero is about 1.4E-45, so 1e-50 narrows to zero, while the double
  // keeps the number as written.
  const FieldValue vanishing = ParseFieldValue("1e-50");
  ASSERT_EQ(vanishing.status, FieldParse::Ok);
  EXPECT_EQ(vanishing.value, 0.0f);
  EXPECT_EQ(vanishing.exact, 1e-50);

  const FieldValue belowDouble = ParseFieldValue("-1e-400");
  ASSERT_EQ(belowDouble.status, FieldParse::Ok);
  EXPECT_EQ(belowDouble.value, 0.0f);
}

struct LeadingCase {
  const char* text;
  double expected;
};

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
  // Reading stops at the first character that cannot continue the number. An exponent without
  // digits is dropped, so \"1e+\" gives 1, and \"1,5\" ends at the comma. Unlike the strict parse,
  // a leading tab is skipped.
  const std::vector<LeadingCase> cases = {
      {"12abc", 12.0},  {"abc", 0.0},   {"1e3x", 1000.0},  {"", 0.0},
      {"  7.5 kg", 7.5}, {"\t4", 4.0},  {"-3", -3.0},      {"+2", 2.0},
      {"1e", 1.0},      {"1e+", 1.0},   {"2E-2", 0.02},    {".5x", 0.5},
      {"5.", 5.0},      {".", 0.0},     {"-", 0.0},        {"1,5", 1.0},
      {"1 2", 1.0},     {"x12", 0.0},   {"1000", 1000.0},  {"0", 0.0},
  };
  for (const LeadingCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LeadingNumber(c.text), c.expected);
  }
}

TEST(LeadingNumber, NumbersBeyondTheDoubleRangeSaturate) {
  // Too large a number becomes infinity with its sign kept, also when other text follows it; too
  // small a one becomes zero.
  EXPECT_EQ(LeadingNumber("1e400"), HUGE_VAL);
  EXPECT_EQ(LeadingNumber("-1e400 kg"), -HUGE_VAL);
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
}

}  // namespace
}  // namespace quarn
