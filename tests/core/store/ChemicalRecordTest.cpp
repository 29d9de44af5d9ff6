/*
 * Checks how stored numbers are written as text and read back, and how a ChemicalRecord finds its
 * columns by name. The number tests pin the written form, then send thousands of doubles through
 * FormatStoredNumber and ParseStoredNumber and compare the bits, then list what the parser accepts
 * and refuses. The record tests set columns through setText and setValue and read them back
 * through text, value, type and the ChemName field.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

#include "core/store/ChemicalRecord.h"

namespace quarn {
namespace {

// Compares representations, because == calls 0.0 and -0.0 equal and would miss a lost minus sign.
bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(StoredNumberTest, WritesTheShortestPlainText) {
  // Expected texts: the shortest decimal digits of each double (as Python's
  // repr gives them), plain from 1E-05 up to below 1E+15, exponent form beyond.
  const struct {
    // The source literal need not be the shortest form: 1.2345678901234567E-300 is written with a
    // final 8, which names the same double. A widened float shows the digits it really holds, so
    // 0.1f gives 0.10000000149011612.
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},
      {78.11, "78.11"},
      {-273.15, "-273.15"},
      {0.0, "0"},
      {25.0, "25"},
      {1E+11, "100000000000"},
      {9.9E+10, "99000000000"},
      {123456789012345.0, "123456789012345"},
      {1E+15, "1E+15"},
      {0.00001, "0.00001"},
      {1.5E-06, "1.5E-06"},
      {1.2345678901234567E-300, "1.2345678901234568E-300"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {static_cast<double>(1e-11f), "9.999999960041972E-12"},
      {static_cast<double>(std::numeric_limits<float>::max()), "3.4028234663852886E+38"},
      {1.0 / 3.0, "0.3333333333333333"},
      {5E-324, "5E-324"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatStoredNumber(c.value).toStdString(), c.text);
  }
}

TEST(StoredNumberTest, TextReadsBackAsTheSameDoubleWithEveryParser) {
  std::vector<double> values = {0.1,
                                1E+11,
                                9.9E+10,
                                1.2345678901234567E-300,
                                -0.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                2.0 / 3.0,
                                1E+15,
                                99999.99999};
  // Floats widened to double need many more digits than their literals suggest.
  for (float f : {0.1f, 1e-11f, 3.3e-5f, 7.77e10f, 1e+11f, 0.3f}) values.push_back(f);
  // The fixed seed gives the same values in each run, so a failure can be repeated.
  std::mt19937_64 random(20240521);
  // Random bit patterns spread over the whole exponent range, subnormals included. Infinities and
  // NaN are skipped because the parser refuses their texts. The 17 values already listed count
  // towards the 20000.
  while (values.size() < 20000) {
    const double v = std::bit_cast<double>(random());
    if (std::isfinite(v)) values.push_back(v);
  }
  for (const double v : values) {
    const QString text = FormatStoredNumber(v);
    const auto parsed = ParseStoredNumber(text);
    ASSERT_TRUE(parsed.has_value()) << text.toStdString();
    // This is the check that covers the sign of zero; the two parser comparisons below use ==,
    // which ignores it.
    ASSERT_TRUE(SameBits(*parsed, v)) << text.toStdString();
    // The screens read numbers with their own parsers; they must agree.
    ASSERT_EQ(std::strtod(text.toStdString().c_str(), nullptr), v) << text.toStdString();
    bool ok = false;
    ASSERT_EQ(text.toDouble(&ok), v) << text.toStdString();
    ASSERT_TRUE(ok);
  }
}

// Blanks around the number, a leading plus, leading zeros and a missing digit on one side of the
// point are accepted.
TEST(StoredNumberTest, ParsesOnlyPlainDecimalNumbers) {
  const struct {
    const char* text;
    double value;
  } good[] = {{"78.11", 78.11}, {" 2 ", 2.0},    {"+3", 3.0},      {"-0.5", -0.5},
              {".5", 0.5},      {"5.", 5.0},     {"1E+11", 1E+11}, {"1.2e-05", 1.2e-05},
              {"1e5", 1e5},     {"0001.50", 1.5}};
  for (const auto& c : good) {
    const auto parsed = ParseStoredNumber(QString::fromLatin1(c.text));
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.value) << c.text;
  }
  // The whole text must be one finite decimal number. strtod alone would take "12abc" up to the
  // letters and accept "inf", "nan" and "0x10"; "1e400" is refused because it overflows a double.
  for (const char* bad : {"", "  ", "abc", "1,5", "1.2.3", "12abc", "inf", "-inf", "nan", "1e400",
                          "0x10", "--1", "+-1", "++1", "1 2", "E5", "1e", "."}) {
    EXPECT_FALSE(ParseStoredNumber(QString::fromLatin1(bad)).has_value()) << bad;
  }
}

TEST(ChemicalRecordTest, ColumnsAreMatchedWithoutRegardToLetterCase) {
  ChemicalRecord record;
  ASSERT_TRUE(record.setText(QStringLiteral("K_SusSed_Water (L/kg)"), QStringLiteral("2000")));
  ASSERT_TRUE(record.setText(QStringLiteral("K_Aerosol_Air"), QStringLiteral("1.5E-06")));
  ASSERT_TRUE(record.setText(QStringLiteral("chemname"), QStringLiteral("Lindane")));

  // The screens' own spellings of these two columns.
  EXPECT_EQ(record.text(QStringLiteral("K_Sussed_Water (L/kg)")), QStringLiteral("2000"));
  EXPECT_EQ(record.text(QStringLiteral("K_Aerosol_air")), QStringLiteral("1.5E-06"));
  EXPECT_EQ(record.value(QStringLiteral("k_aerosol_air")), 1.5E-06);
  // The name set as "chemname" arrives in the public field, so field and column lookup share one
  // value.
  EXPECT_EQ(record.ChemName, QStringLiteral("Lindane"));
  EXPECT_EQ(record.text(QStringLiteral("CHEMNAME")), QStringLiteral("Lindane"));
}

TEST(ChemicalRecordTest, RejectsUnknownColumnsAndNonNumbersLeavingTheValue) {
  ChemicalRecord record;
  ASSERT_TRUE(record.setText(QStringLiteral("MolMass"), QStringLiteral("78.11")));
  // A decimal comma is refused, and the 78.11 set before must survive the failed call.
  EXPECT_FALSE(record.setText(QStringLiteral("MolMass"), QStringLiteral("78,11")));
  EXPECT_EQ(record.value(QStringLiteral("MolMass")), 78.11);
  EXPECT_FALSE(record.setText(QStringLiteral("Source"), QStringLiteral("1")));
  // ChemName is a text column, so setting it as a number fails although the column exists.
  EXPECT_FALSE(record.setValue(QStringLiteral("ChemName"), 1.0));
  EXPECT_EQ(record.text(QStringLiteral("Source")), QString());

  // Empty text makes a number absent.
  ASSERT_TRUE(record.setText(QStringLiteral("MolMass"), QString()));
  EXPECT_FALSE(record.value(QStringLiteral("MolMass")).has_value());
  EXPECT_EQ(record.text(QStringLiteral("MolMass")), QString());
}

TEST(ChemicalRecordTest, TypeIsTheWholeNumberInChemType) {
  ChemicalRecord record;
  // With no ChemType set, the type is 0.
  EXPECT_EQ(record.type(), 0);
  // The same record is reused, each value replacing the last. A fraction such as 2.5 gives 0
  // instead of being rounded, while -1 passes through, so a caller can still get a number that is
  // not 1, 2 or 3.
  for (const auto& [stored, type] : {std::pair{1.0, 1}, {3.0, 3}, {2.5, 0}, {-1.0, -1}}) {
    record.setValue(QStringLiteral("ChemType"), stored);
    EXPECT_EQ(record.type(), type) << stored;
  }
}

}  // namespace
}  // namespace quarn
