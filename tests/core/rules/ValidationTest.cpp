/*
 * Checks the texts, titles and style numbers that two builder functions write into a Validation
 * object. One test fills a fresh object and compares its strings with a table of literals, down to
 * the CRLF breaks and runs of spaces. The other takes a filled object as its reference, spoils two
 * strings in a copy and expects the rename builder to restore them. In both, the builder has to
 * run before the strings are read.
 */
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/Validation.h"

namespace quarn {
namespace {

// Spaces that matter are spelled out with their count.
std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

// A message that is reworded, respaced or wrapped elsewhere fails here, so a deliberate change of
// text has to be made in this table as well.
TEST(Validation, CatalogueHoldsEveryTextCharacterForCharacter) {
  Validation v;
  BuildValidationMessages(v);

  // The pairs hold copies of the strings, so the table must be set up after the build call.
  // Adjacent literals are joined before + applies, so Spaces(n) lands exactly between two finished
  // pieces of text.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {v.MsgIncompleteField,
       "The highlighted field has not\r\n"
       "been completed." + Spaces(2) + "Please enter a value."},
      {v.MsgZeroValue,
       "The highlighted field may not hold\r\n"
       "a zero value." + Spaces(2) + "Please enter a valid number."},
      {v.MsgOutsideBounds,
       "The value entered for the highlighted field\r\n"
       "is outside reasonable bounds.\r\n"
       "This value should fall\r\n"
       "between 1E+11 and 1E-11. Please enter a valid number."},
      {v.MsgLogKowBounds,
       "The value entered for the Log Kow is\r\n"
       "outside reasonable bounds. This" + Spaces(1) + "\r\n"
       "value should fall between -3 and +12.\r\n"
       "Note that this value is the logarithm\r\n"
       "of \"Kow\". Please enter a valid number."},
      // The floor of a temperature, with a degree sign in UTF-8.
      {v.MsgBelowAbsoluteZero,
       "The data temperature must be above\r\n"
       "absolute zero, -273.15 \u00B0C. Please enter a valid number."},
      {v.MsgNonNumeric,
       "The highlighted field contains a non-numeric\r\n"
       "character." + Spaces(2) + "Please enter a numeric value."},
      {v.MsgNegativeValue,
       "The highlighted field may not hold\r\n"
       "a negative value." + Spaces(2) + "Please enter a valid number."},
      {v.MsgOutsideRange,
       "The value entered for the highlighted field is\r\n"
       "outside the allowed range of -3E-38 to 3E+38.\r\n" +
           Spaces(6) + "Please enter a reasonable value."},
      {v.MsgAtLeastOnePositive,
       "At least one of the fields on this form\r\n" + Spaces(7) +
           "must be greater than zero." + Spaces(6) + "\r\n"
           "Please enter at least one positive value."},
      {v.MsgNewNameIncomplete,
       "The New Chemical Name has not\r\n"
       "been completed." + Spaces(2) + "Please enter."},
      {v.MsgNameInUse,
       "This Chemical Name is already in use.\r\n"
       "Please enter a different name."},
      {v.MsgChemTypeMissing,
       "A chemical type has not been selected.\r\n"
       "Please choose a \"Chemical Type\" option."},
      {v.TitleIncompleteField, "Incomplete Field"},
      {v.TitleZeroNotPermitted, "Zero Not Permitted"},
      {v.TitleOutsideBounds, "Outside Reasonable Bounds"},
      {v.TitleNonNumeric, "Non-numeric value"},
      {v.TitleNegativeValue, "Negative Value Not Permitted"},
      {v.TitleNameIncomplete, "Chemical Name Incomplete"},
      {v.TitleDuplicateName, "Duplicate Chemical Name"},
      {v.TitleTotalZero, "Total Must Exceed Zero"},
      {v.TitleChemTypeMissing, "Incomplete Chemical Type"},
  };
  for (const auto& [actual, wanted] : expected) {
    // EXPECT rather than ASSERT, so one run reports every text that differs.
    EXPECT_EQ(actual, wanted);
  }
  EXPECT_EQ(v.MsgStyle, 48);
  EXPECT_EQ(v.InfoStyle, 64);
  // Building the texts must leave the error flag clear.
  EXPECT_FALSE(v.ErrorFound);
}

TEST(Validation, RenameMessagesAreRebuiltWithTheSameTexts) {
  Validation built;
  BuildValidationMessages(built);
  Validation rebuilt = built;
  // One string is emptied and one replaced, so the rebuild has to overwrite old content as well as
  // fill a gap.
  rebuilt.MsgNameInUse.clear();
  rebuilt.TitleDuplicateName = "stale";
  BuildRenameMessages(rebuilt);
  EXPECT_EQ(rebuilt.MsgNewNameIncomplete, built.MsgNewNameIncomplete);
  EXPECT_EQ(rebuilt.MsgNameInUse, built.MsgNameInUse);
  EXPECT_EQ(rebuilt.TitleNameIncomplete, built.TitleNameIncomplete);
  EXPECT_EQ(rebuilt.TitleDuplicateName, built.TitleDuplicateName);
}

}  // namespace
}  // namespace quarn
