/*
 * Runs tables of typed texts through the checks of the chemical, emissions and rename screens and
 * compares the failing box, its prompt and title, and the clear and highlight flags with what each
 * row expects. A chemical row starts from a chemical that passes, spoils one or two boxes through
 * an edit, and hands the result to the check together with a message catalogue. The fixture fills
 * that catalogue before each of its tests, and rows point at its members instead of repeating
 * their words. Later tests pin the program wording, the trimming of names, and the agreement of
 * the single-value test with the full checks.
 */
#include <array>
#include <cstdio>
#include <limits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/rules/FieldRules.h"
#include "core/rules/Validation.h"

namespace quarn {
namespace {

using Text = std::string Validation::*;
using Edit = std::function<void(ChemicalTexts&)>;

// What a row expects: a pass when field is null, else the failing box with
// the catalogue prompt and title and whether the box is cleared/highlighted.
struct Expected {
  // Null alone marks a pass. An empty string is still a failure, one that belongs to no box, as
  // when no chemical type was chosen.
  const char* field = nullptr;
  // A pointer to a catalogue member, not a text: it is looked up in the fixture's catalogue after
  // the check has run, so it also holds for a check that rebuilds its prompts.
  Text prompt = nullptr;
  Text title = nullptr;
  bool clear = false;
  // True by default because a failure normally highlights its box; rows for a missing type or a
  // zero emission total give false as their fifth value.
  bool highlight = true;
};

constexpr Expected kPass{};

// The what text appears in the trace of a failing row, so it should tell the rows of a table
// apart. A chemType of 0 means that no type has been chosen.
struct ChemicalCase {
  const char* what;
  int chemType;
  Edit edit;
  Expected expected;
};

// A chemical whose every box passes on both screens, whatever its type.
ChemicalTexts ValidChemical() {
  // Boxes of all three types are filled at once, so a row can switch the type by its number alone.
  // Any failure then comes from the row's own edit or from the type it chose.
  ChemicalTexts t;
  t.name = "Benzene";
  t.molMass = "78.11";
  t.dataTemp = "25";
  t.waterSolubility = "1780";
  t.vapourPressure = "12700";
  t.logKow = "2.13";
  t.meltingPoint = "5.5";
  // By the row labels below, index 0 is Air-Water, 1 Soil-Water, 2 Sediment-Water, 4 Fish-Water
  // and 5 Aerosol-Water. Air-Water is the one that may be zero, and the zero here makes the valid
  // type 2 rows cover that too.
  t.type2Coeff = {"0", "10", "20", "30", "40", "1E+06"};
  // These must all be above zero: the properties screen would accept a 0 here, but the new
  // chemical screen refuses it, and both tables start from this chemical.
  t.type3Coeff = {"0.5", "2", "3", "4", "5", "6"};
  t.halfLives = {"17", "170", "550", "1700"};
  return t;
}

class FieldRules : public ::testing::Test {
 protected:
  // The expected prompts and titles are read from this catalogue, so it has to be filled before
  // any row is compared.
  void SetUp() override { BuildValidationMessages(v); }

  void ExpectVerdict(const CheckVerdict& verdict, const Expected& e) {
    // The check reports its outcome twice, in the returned verdict and in the catalogue's flag.
    // The two must agree for passes as well as failures, so this stands before the early return.
    EXPECT_EQ(v.ErrorFound, verdict.failed);
    // Returning here also keeps the null prompt and title pointers of a passing row from being
    // followed below.
    if (e.field == nullptr) {
      EXPECT_FALSE(verdict.failed) << "failed at " << verdict.field << ": " << verdict.title;
      return;
    }
    // A fatal assertion in a helper leaves just the helper. If a check passes where a failure was
    // expected, the remaining comparisons are skipped but the caller goes on with the next row.
    ASSERT_TRUE(verdict.failed);
    EXPECT_EQ(verdict.field, e.field);
    EXPECT_EQ(verdict.prompt, v.*e.prompt);
    EXPECT_EQ(verdict.title, v.*e.title);
    EXPECT_EQ(verdict.clear, e.clear);
    EXPECT_EQ(verdict.highlight, e.highlight);
  }

  // Check is a template parameter so that the same loop can run CheckChemProp and CheckNewChem,
  // which take the same three arguments.
  template <typename Check>
  void RunChemicalCases(const std::vector<ChemicalCase>& cases, Check check) {
    for (const ChemicalCase& c : cases) {
      SCOPED_TRACE(c.what);
      // A fresh copy for each row, so an edit cannot carry over into the next one.
      ChemicalTexts texts = ValidChemical();
      c.edit(texts);
      // Starts the flag at the opposite of what the row expects: false for a row that should fail,
      // true for one that should pass. A check that left the flag alone would be caught in
      // ExpectVerdict.
      v.ErrorFound = !static_cast<bool>(c.expected.field);  // must be overwritten
      ExpectVerdict(check(texts, c.chemType, v), c.expected);
    }
  }

  Validation v;
};

// Shorthands for the catalogue members.
constexpr Text MsgIncomplete = &Validation::MsgIncompleteField;
constexpr Text MsgZero = &Validation::MsgZeroValue;
constexpr Text MsgBounds = &Validation::MsgOutsideBounds;
constexpr Text MsgKow = &Validation::MsgLogKowBounds;
constexpr Text MsgAbsoluteZero = &Validation::MsgBelowAbsoluteZero;
constexpr Text MsgNonNumeric = &Validation::MsgNonNumeric;
constexpr Text MsgNegative = &Validation::MsgNegativeValue;
// Range and bounds are different tests. The range text belongs to the size a number may have at
// all, as for 4E+38; the bounds text belongs to the limits of a box, as for a molar mass of 2E+12.
// The rows pair both with the title TitleBounds, so the prompt tells them apart.
constexpr Text MsgRange = &Validation::MsgOutsideRange;
constexpr Text TitleIncomplete = &Validation::TitleIncompleteField;
constexpr Text TitleZero = &Validation::TitleZeroNotPermitted;
constexpr Text TitleBounds = &Validation::TitleOutsideBounds;
constexpr Text TitleNonNumeric = &Validation::TitleNonNumeric;
constexpr Text TitleNegative = &Validation::TitleNegativeValue;

// Names for the clear flag, so the rows show whether the typed text is wiped or stays for the user
// to correct. An incomplete box is expected to be kept, as there is nothing in it to clear.
constexpr bool kCleared = true;
constexpr bool kKept = false;

// The edit holds the bare pointer, not a copy of the text, and runs later. The text must outlive
// it, which string literals do.
Edit Set(std::string ChemicalTexts::*box, const char* text) {
  return [box, text](ChemicalTexts& t) { t.*box = text; };
}

// N is deduced from the member, so this serves both the six coefficients and the four half-lives.
// The index is not checked and must lie below N.
template <std::size_t N>
Edit SetAt(std::array<std::string, N> ChemicalTexts::*boxes, std::size_t index,
           const char* text) {
  return [boxes, index, text](ChemicalTexts& t) { (t.*boxes)[index] = text; };
}

// Used to spoil two boxes at once, which shows which of them is reported. The edits run in the
// order given, so if both named the same box the second would win.
Edit Both(Edit first, Edit second) {
  return [first, second](ChemicalTexts& t) {
    first(t);
    second(t);
  };
}

// A real function that does nothing, because calling an empty std::function would throw.
const Edit kNoEdit = [](ChemicalTexts&) {};

// The same tiny number gets different prompts here: 1E-39 yields the bounds text for molar mass
// and data temperature, but the range text for water solubility and melting point, and the Log Kow
// text for Log Kow. Lower limits differ as well: 5E-12 fails as a water solubility and passes as a
// vapour pressure. Data temperature and melting point may be negative, and Log Kow may be zero or
// negative within -3 to 12.
TEST_F(FieldRules, ChemicalPropertiesScreen) {
  // The type 2 rows with two bad boxes prove the two passes. With Soil-Water 0 and Fish-Water -1,
  // the first pass goes by box 1 and stops at the negative in box 4, so box 4 is reported although
  // box 1 comes first. An empty Aerosol-Water box wins over the same zero in the same way. Merging
  // the passes into one loop would report box 1 in both rows.
  const std::vector<ChemicalCase> cases = {
      {"valid type 1", 1, kNoEdit, kPass},
      {"valid type 2", 2, kNoEdit, kPass},
      {"valid type 3", 3, kNoEdit, kPass},
      // Name, molar mass, data temperature.
      {"empty name", 1, Set(&ChemicalTexts::name, ""),
       {"cboChemName", MsgIncomplete, TitleIncomplete, kKept}},
      {"empty molar mass", 1, Set(&ChemicalTexts::molMass, ""),
       {"txtMolMass", MsgIncomplete, TitleIncomplete, kKept}},
      {"molar mass abc", 1, Set(&ChemicalTexts::molMass, "abc"),
       {"txtMolMass", MsgNonNumeric, TitleNonNumeric, kCleared}},
      {"molar mass 0", 1, Set(&ChemicalTexts::molMass, "0"),
       {"txtMolMass", MsgZero, TitleZero, kCleared}},
      {"molar mass -5", 1, Set(&ChemicalTexts::molMass, "-5"),
       {"txtMolMass", MsgNegative, TitleNegative, kCleared}},
      {"molar mass 2E+12", 1, Set(&ChemicalTexts::molMass, "2E+12"),
       {"txtMolMass", MsgBounds, TitleBounds, kCleared}},
      {"molar mass 1E+12", 1, Set(&ChemicalTexts::molMass, "1E+12"), kPass},
      {"molar mass 1E-12", 1, Set(&ChemicalTexts::molMass, "1E-12"), kPass},
      {"molar mass 4E+38", 1, Set(&ChemicalTexts::molMass, "4E+38"),
       {"txtMolMass", MsgRange, TitleBounds, kCleared}},
      {"molar mass 1E-39", 1, Set(&ChemicalTexts::molMass, "1E-39"),
       {"txtMolMass", MsgBounds, TitleBounds, kCleared}},
      {"data temperature -40", 1, Set(&ChemicalTexts::dataTemp, "-40"), kPass},
      {"data temperature 0", 1, Set(&ChemicalTexts::dataTemp, "0"), kPass},
      {"data temperature 1E-39", 1, Set(&ChemicalTexts::dataTemp, "1E-39"),
       {"txtDataTempC", MsgBounds, TitleBounds, kCleared}},
      {"data temperature 25,5", 1, Set(&ChemicalTexts::dataTemp, "25,5"),
       {"txtDataTempC", MsgNonNumeric, TitleNonNumeric, kCleared}},
      // At or below absolute zero there is no temperature to compute with.
      {"data temperature -273.15", 1, Set(&ChemicalTexts::dataTemp, "-273.15"),
       {"txtDataTempC", MsgAbsoluteZero, TitleBounds, kCleared}},
      {"data temperature -300", 1, Set(&ChemicalTexts::dataTemp, "-300"),
       {"txtDataTempC", MsgAbsoluteZero, TitleBounds, kCleared}},
      {"data temperature -273.1", 1, Set(&ChemicalTexts::dataTemp, "-273.1"), kPass},
      // A name of blanks alone is no name.
      {"blank name", 1, Set(&ChemicalTexts::name, "  \t "),
       {"cboChemName", MsgIncomplete, TitleIncomplete, kKept}},
      {"name with blanks around it", 1, Set(&ChemicalTexts::name, " Benzene "), kPass},
      // Type 1.
      {"water solubility 5E-12", 1, Set(&ChemicalTexts::waterSolubility, "5E-12"),
       {"txtwatsol", MsgBounds, TitleBounds, kCleared}},
      {"water solubility 1E-11", 1, Set(&ChemicalTexts::waterSolubility, "1E-11"), kPass},
      {"water solubility 0", 1, Set(&ChemicalTexts::waterSolubility, "0"),
       {"txtwatsol", MsgZero, TitleZero, kCleared}},
      {"water solubility 1E-39", 1, Set(&ChemicalTexts::waterSolubility, "1E-39"),
       {"txtwatsol", MsgRange, TitleBounds, kCleared}},
      {"vapour pressure 5E-12", 1, Set(&ChemicalTexts::vapourPressure, "5E-12"), kPass},
      {"vapour pressure -1", 1, Set(&ChemicalTexts::vapourPressure, "-1"),
       {"txtVapPress", MsgNegative, TitleNegative, kCleared}},
      {"vapour pressure 5E+13", 1, Set(&ChemicalTexts::vapourPressure, "5E+13"),
       {"txtVapPress", MsgBounds, TitleBounds, kCleared}},
      {"vapour pressure empty", 1, Set(&ChemicalTexts::vapourPressure, ""),
       {"txtVapPress", MsgIncomplete, TitleIncomplete, kKept}},
      {"Log Kow 12", 1, Set(&ChemicalTexts::logKow, "12"), kPass},
      {"Log Kow -3", 1, Set(&ChemicalTexts::logKow, "-3"), kPass},
      {"Log Kow 0", 1, Set(&ChemicalTexts::logKow, "0"), kPass},
      {"Log Kow -2", 1, Set(&ChemicalTexts::logKow, "-2"), kPass},
      {"Log Kow 12.5", 1, Set(&ChemicalTexts::logKow, "12.5"),
       {"txtLogKow", MsgKow, TitleBounds, kCleared}},
      {"Log Kow -3.5", 1, Set(&ChemicalTexts::logKow, "-3.5"),
       {"txtLogKow", MsgKow, TitleBounds, kCleared}},
      {"Log Kow 1E-39", 1, Set(&ChemicalTexts::logKow, "1E-39"),
       {"txtLogKow", MsgKow, TitleBounds, kCleared}},
      {"melting point -100", 1, Set(&ChemicalTexts::meltingPoint, "-100"), kPass},
      {"melting point 1E-39", 1, Set(&ChemicalTexts::meltingPoint, "1E-39"),
       {"txtMeltPtC", MsgRange, TitleBounds, kCleared}},
      // Type 2: negatives in the first pass, zeros (Air-Water aside) in the second.
      {"type 2 Air-Water 0", 2, SetAt(&ChemicalTexts::type2Coeff, 0, "0"), kPass},
      {"type 2 Soil-Water 0", 2, SetAt(&ChemicalTexts::type2Coeff, 1, "0"),
       {"txt2PartCoeff_1", MsgZero, TitleBounds, kCleared}},
      {"type 2 Soil-Water 0, Fish-Water -1", 2,
       Both(SetAt(&ChemicalTexts::type2Coeff, 1, "0"), SetAt(&ChemicalTexts::type2Coeff, 4, "-1")),
       {"txt2PartCoeff_4", MsgNegative, TitleBounds, kCleared}},
      {"type 2 Soil-Water 0, Aerosol-Water empty", 2,
       Both(SetAt(&ChemicalTexts::type2Coeff, 1, "0"), SetAt(&ChemicalTexts::type2Coeff, 5, "")),
       {"txt2PartCoeff_5", MsgIncomplete, TitleIncomplete, kKept}},
      {"type 2 Aerosol-Water 0", 2, SetAt(&ChemicalTexts::type2Coeff, 5, "0"),
       {"txt2PartCoeff_5", MsgZero, TitleBounds, kCleared}},
      {"type 2 Air-Water 4E+38", 2, SetAt(&ChemicalTexts::type2Coeff, 0, "4E+38"),
       {"txt2PartCoeff_0", MsgRange, TitleBounds, kCleared}},
      {"type 2 Sediment-Water 1E-39", 2, SetAt(&ChemicalTexts::type2Coeff, 2, "1E-39"),
       {"txt2PartCoeff_2", MsgRange, TitleBounds, kCleared}},
      // Type 3: standard checks and the negative test only.
      {"type 3 coefficient 0", 3, SetAt(&ChemicalTexts::type3Coeff, 0, "0"), kPass},
      {"type 3 coefficient 2E+12", 3, SetAt(&ChemicalTexts::type3Coeff, 1, "2E+12"), kPass},
      {"type 3 coefficient -1", 3, SetAt(&ChemicalTexts::type3Coeff, 2, "-1"),
       {"txt3PartCoeff_2", MsgNegative, TitleBounds, kCleared}},
      {"type 3 coefficient 1E-39", 3, SetAt(&ChemicalTexts::type3Coeff, 5, "1E-39"),
       {"txt3PartCoeff_5", MsgRange, TitleBounds, kCleared}},
      // Half-lives: no upper bound here.
      {"half-life 0", 1, SetAt(&ChemicalTexts::halfLives, 0, "0"),
       {"txtHLh_0", MsgZero, TitleBounds, kCleared}},
      {"half-life -1", 1, SetAt(&ChemicalTexts::halfLives, 1, "-1"),
       {"txtHLh_1", MsgNegative, TitleNegative, kCleared}},
      {"half-life 2E+12", 1, SetAt(&ChemicalTexts::halfLives, 3, "2E+12"), kPass},
      {"half-life negligible", 1, SetAt(&ChemicalTexts::halfLives, 2, "1.00E+11"), kPass},
      {"half-life 1E-39", 1, SetAt(&ChemicalTexts::halfLives, 2, "1E-39"),
       {"txtHLh_2", MsgRange, TitleBounds, kCleared}},
      {"half-life empty", 1, SetAt(&ChemicalTexts::halfLives, 3, ""),
       {"txtHLh_3", MsgIncomplete, TitleIncomplete, kKept}},
      // Order: the first failing box is reported; only the shown type is checked.
      {"name before molar mass", 1,
       Both(Set(&ChemicalTexts::name, ""), Set(&ChemicalTexts::molMass, "0")),
       {"cboChemName", MsgIncomplete, TitleIncomplete, kKept}},
      {"type boxes before half-lives", 1,
       Both(Set(&ChemicalTexts::logKow, "13"), SetAt(&ChemicalTexts::halfLives, 0, "0")),
       {"txtLogKow", MsgKow, TitleBounds, kCleared}},
      {"type 1 boxes ignored for type 2", 2, Set(&ChemicalTexts::waterSolubility, "abc"), kPass},
      {"no type: type boxes ignored", 0,
       Both(Set(&ChemicalTexts::waterSolubility, ""), SetAt(&ChemicalTexts::type2Coeff, 1, "0")),
       kPass},
      {"no type: half-lives still checked", 0, SetAt(&ChemicalTexts::halfLives, 0, ""),
       {"txtHLh_0", MsgIncomplete, TitleIncomplete, kKept}},
  };
  RunChemicalCases(cases, CheckChemProp);
}

// Kept apart from the table above because the rules differ, not just the box names. A half-life of
// 2E+12 passes on the properties screen and fails here, and a type 3 coefficient of 0 passes there
// and fails here. A water solubility of 1E-39 gets the range text there and the bounds text here.
TEST_F(FieldRules, NewChemicalScreen) {
  // The first rows fix the order at the top of the screen. With every box empty the name is
  // reported, and an empty name is reported even when no type is chosen either. The missing type
  // follows, as a failure without a box, so nothing is cleared or highlighted.
  const std::vector<ChemicalCase> cases = {
      {"valid type 1", 1, kNoEdit, kPass},
      {"valid type 2", 2, kNoEdit, kPass},
      {"valid type 3", 3, kNoEdit, kPass},
      {"every box empty", 1, [](ChemicalTexts& t) { t = ChemicalTexts{}; },
       {"txtNC1chemname", MsgIncomplete, TitleIncomplete, kKept}},
      {"no type chosen", 0, kNoEdit,
       {"", &Validation::MsgChemTypeMissing, &Validation::TitleChemTypeMissing, kKept, false}},
      {"name before type", 0, Set(&ChemicalTexts::name, ""),
       {"txtNC1chemname", MsgIncomplete, TitleIncomplete, kKept}},
      {"molar mass 0", 1, Set(&ChemicalTexts::molMass, "0"),
       {"txtL2molmass", MsgZero, TitleZero, kCleared}},
      {"molar mass -5", 1, Set(&ChemicalTexts::molMass, "-5"),
       {"txtL2molmass", MsgNegative, TitleNegative, kCleared}},
      {"molar mass 2E+12", 1, Set(&ChemicalTexts::molMass, "2E+12"),
       {"txtL2molmass", MsgBounds, TitleBounds, kCleared}},
      {"molar mass 1E+12", 1, Set(&ChemicalTexts::molMass, "1E+12"), kPass},
      {"molar mass 1E-12", 1, Set(&ChemicalTexts::molMass, "1E-12"), kPass},
      {"molar mass 4E+38", 1, Set(&ChemicalTexts::molMass, "4E+38"),
       {"txtL2molmass", MsgRange, TitleBounds, kCleared}},
      {"molar mass 1E-39", 1, Set(&ChemicalTexts::molMass, "1E-39"),
       {"txtL2molmass", MsgBounds, TitleBounds, kCleared}},
      {"data temperature abc", 1, Set(&ChemicalTexts::dataTemp, "abc"),
       {"txtL2DataTemp", MsgNonNumeric, TitleNonNumeric, kCleared}},
      {"data temperature -40", 1, Set(&ChemicalTexts::dataTemp, "-40"), kPass},
      {"data temperature -273.15", 1, Set(&ChemicalTexts::dataTemp, "-273.15"),
       {"txtL2DataTemp", MsgAbsoluteZero, TitleBounds, kCleared}},
      {"blank name", 1, Set(&ChemicalTexts::name, "   "),
       {"txtNC1chemname", MsgIncomplete, TitleIncomplete, kKept}},
      // Type 1: the magnitude test of every box reports the bounds text here.
      {"water solubility 5E-12", 1, Set(&ChemicalTexts::waterSolubility, "5E-12"),
       {"txtWatSol_g", MsgBounds, TitleBounds, kCleared}},
      {"water solubility 1E-39", 1, Set(&ChemicalTexts::waterSolubility, "1E-39"),
       {"txtWatSol_g", MsgBounds, TitleBounds, kCleared}},
      {"water solubility -1", 1, Set(&ChemicalTexts::waterSolubility, "-1"),
       {"txtWatSol_g", MsgNegative, TitleNegative, kCleared}},
      {"vapour pressure 5E-12", 1, Set(&ChemicalTexts::vapourPressure, "5E-12"), kPass},
      {"vapour pressure 0", 1, Set(&ChemicalTexts::vapourPressure, "0"),
       {"txtVapPress", MsgZero, TitleZero, kCleared}},
      {"vapour pressure 1E-39", 1, Set(&ChemicalTexts::vapourPressure, "1E-39"),
       {"txtVapPress", MsgBounds, TitleBounds, kCleared}},
      {"Log Kow 12.5", 1, Set(&ChemicalTexts::logKow, "12.5"),
       {"txtLogKow", MsgKow, TitleBounds, kCleared}},
      {"Log Kow -3", 1, Set(&ChemicalTexts::logKow, "-3"), kPass},
      {"melting point 1E-39", 1, Set(&ChemicalTexts::meltingPoint, "1E-39"),
       {"txtMeltPtC", MsgBounds, TitleBounds, kCleared}},
      {"melting point -100", 1, Set(&ChemicalTexts::meltingPoint, "-100"), kPass},
      // Type 2 as on the properties screen.
      {"type 2 Air-Water 0", 2, SetAt(&ChemicalTexts::type2Coeff, 0, "0"), kPass},
      {"type 2 Soil-Water 0", 2, SetAt(&ChemicalTexts::type2Coeff, 1, "0"),
       {"txt2PartCoeff_1", MsgZero, TitleBounds, kCleared}},
      {"type 2 Fish-Water -1", 2, SetAt(&ChemicalTexts::type2Coeff, 4, "-1"),
       {"txt2PartCoeff_4", MsgNegative, TitleBounds, kCleared}},
      // Type 3: negative and zero keep the text; the range test clears it.
      {"type 3 coefficient 0", 3, SetAt(&ChemicalTexts::type3Coeff, 0, "0"),
       {"txt3PartCoeff_0", MsgZero, TitleZero, kKept}},
      {"type 3 coefficient -1", 3, SetAt(&ChemicalTexts::type3Coeff, 1, "-1"),
       {"txt3PartCoeff_1", MsgNegative, TitleNegative, kKept}},
      {"type 3 coefficient 2E+12", 3, SetAt(&ChemicalTexts::type3Coeff, 2, "2E+12"),
       {"txt3PartCoeff_2", MsgBounds, TitleBounds, kCleared}},
      {"type 3 coefficient 5E-13", 3, SetAt(&ChemicalTexts::type3Coeff, 3, "5E-13"),
       {"txt3PartCoeff_3", MsgBounds, TitleBounds, kCleared}},
      {"type 3 coefficient 1E-39", 3, SetAt(&ChemicalTexts::type3Coeff, 4, "1E-39"),
       {"txt3PartCoeff_4", MsgBounds, TitleBounds, kCleared}},
      {"type 3 coefficient 1E+12", 3, SetAt(&ChemicalTexts::type3Coeff, 5, "1E+12"), kPass},
      // Half-lives: bounded to 1E-12 .. 1E+12; a zero gets the bounds text.
      {"half-life 0", 1, SetAt(&ChemicalTexts::halfLives, 0, "0"),
       {"txt1HL_0", MsgBounds, TitleBounds, kCleared}},
      {"half-life -1", 1, SetAt(&ChemicalTexts::halfLives, 1, "-1"),
       {"txt1HL_1", MsgNegative, TitleNegative, kCleared}},
      {"half-life 2E+12", 1, SetAt(&ChemicalTexts::halfLives, 3, "2E+12"),
       {"txt1HL_3", MsgBounds, TitleBounds, kCleared}},
      {"half-life 1E+12", 1, SetAt(&ChemicalTexts::halfLives, 3, "1E+12"), kPass},
      {"half-life negligible", 1, SetAt(&ChemicalTexts::halfLives, 2, "1.00E+11"), kPass},
      {"half-life 1E-39", 1, SetAt(&ChemicalTexts::halfLives, 2, "1E-39"),
       {"txt1HL_2", MsgBounds, TitleBounds, kCleared}},
      {"only the chosen type is checked", 2, Set(&ChemicalTexts::logKow, "99"), kPass},
  };
  RunChemicalCases(cases, CheckNewChem);
}

// The position of a text is the number at the end of its box name: the third text belongs to
// txtEmisL3_kg_2.
struct EmissionCase {
  std::array<std::string, 4> texts;
  Expected expected;
};

TEST_F(FieldRules, EmissionsScreen) {
  constexpr Text MsgPositive = &Validation::MsgAtLeastOnePositive;
  constexpr Text TitleTotal = &Validation::TitleTotalZero;
  // In the row 5, -5, 0, 0 the first box is valid, so the total is taken at once: 5 - 5 + 0 + 0 =
  // 0, and box 0 is reported before the negative in box 1 is reached. In the row 0, 7kg, 0, 0 the
  // total is 7, box 0 passes, and box 1 then fails as not a number. 1E-50 rounds to zero in single
  // precision, whereas 1E-40 is still a tiny number above zero and passes.
  const std::vector<EmissionCase> cases = {
      {{"1000", "1000", "1000", "0"}, kPass},
      {{"0", "0", "0", "0.001"}, kPass},
      {{"0", "0", "0", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"0.0", "0", "0", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"", "1000", "1000", "0"}, {"txtEmisL3_kg_0", MsgIncomplete, TitleIncomplete, kKept}},
      {{"1000", "abc", "1000", "0"},
       {"txtEmisL3_kg_1", MsgNonNumeric, TitleNonNumeric, kCleared}},
      {{"1000", "1000", "-5", "0"},
       {"txtEmisL3_kg_2", MsgNegative, TitleNegative, kCleared}},
      {{"1000", "1000", "1000", "4E+38"},
       {"txtEmisL3_kg_3", MsgRange, TitleBounds, kCleared}},
      // The total runs over all four boxes as soon as the box under test is
      // valid, reading each as the number it begins with: later boxes that
      // are empty, non-numeric or negative count with that number.
      {{"0", "", "", ""}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"0", "abc", "0", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"5", "-5", "0", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"0", "7kg", "0", "0"}, {"txtEmisL3_kg_1", MsgNonNumeric, TitleNonNumeric, kCleared}},
      // Rates are held in single precision: what rounds to zero there is no
      // emission, in the box under test and in the total.
      {{"1E-50", "0", "0", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"0", "1E-50", "1e-60", "0"}, {"txtEmisL3_kg_0", MsgPositive, TitleTotal, kKept, false}},
      {{"1E-40", "0", "0", "0"}, kPass},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE(c.texts[0] + "|" + c.texts[1] + "|" + c.texts[2] + "|" + c.texts[3]);
    // The opposite of the expected outcome again, so the check has to set the flag itself.
    v.ErrorFound = !static_cast<bool>(c.expected.field);
    ExpectVerdict(CheckErrEmis(c.texts, v), c.expected);
  }
}

// Whether a name is taken is decided by the caller and passed in as a flag; the check looks
// nothing up. A refused name stays in its box in each case here, so the user can amend it.
TEST_F(FieldRules, RenameCheck) {
  constexpr Text MsgNoName = &Validation::MsgNewNameIncomplete;
  constexpr Text MsgInUse = &Validation::MsgNameInUse;
  constexpr Text TitleNoName = &Validation::TitleNameIncomplete;
  constexpr Text TitleDuplicate = &Validation::TitleDuplicateName;

  ExpectVerdict(CheckNewName("", false, v), {"txtNewNm", MsgNoName, TitleNoName, kKept});
  // Emptiness is tested before the name-in-use flag: with both true, the missing name is reported.
  ExpectVerdict(CheckNewName("", true, v), {"txtNewNm", MsgNoName, TitleNoName, kKept});
  ExpectVerdict(CheckNewName("   ", false, v), {"txtNewNm", MsgNoName, TitleNoName, kKept});
  ExpectVerdict(CheckNewName("benzene", true, v),
                {"txtNewNm", MsgInUse, TitleDuplicate, kKept});
  // The calls before this one expect failures and so leave the error flag true. This pass shows
  // that the check resets it.
  ExpectVerdict(CheckNewName("Benzene 2", false, v), kPass);
}

TEST_F(FieldRules, PositiveBox) {
  // This box has the size limits of a number but not the 1E-12 lower bound, so 1E-30 passes. 1E-39
  // and 1E-50 fail for different reasons: the first is still above zero in single precision but
  // too small in size, the second rounds to zero and gets the zero text.
  const std::vector<std::pair<std::string, Expected>> cases = {
      {"1", kPass},
      {" 2.5e3 ", kPass},
      {"1E-30", kPass},
      {"", {"txtTStop", MsgIncomplete, TitleIncomplete, kKept}},
      {"one", {"txtTStop", MsgNonNumeric, TitleNonNumeric, kCleared}},
      {"1,5", {"txtTStop", MsgNonNumeric, TitleNonNumeric, kCleared}},
      {"4E+38", {"txtTStop", MsgRange, TitleBounds, kCleared}},
      {"1E-39", {"txtTStop", MsgRange, TitleBounds, kCleared}},
      {"-1", {"txtTStop", MsgNegative, TitleNegative, kCleared}},
      {"0", {"txtTStop", MsgZero, TitleZero, kCleared}},
      // Too small for single precision is zero, as in every box.
      {"1E-50", {"txtTStop", MsgZero, TitleZero, kCleared}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    v.ErrorFound = !static_cast<bool>(expected.field);
    // The box name is an argument of the check and has to come back unchanged in the verdict.
    ExpectVerdict(CheckPositiveBox(text, "txtTStop", v), expected);
  }
}

// The program wording of each failure: the value as given and what the rule
// asks, from the same rules the screens apply; the desktop's texts are
// untouched (the tables above).
TEST_F(FieldRules, ProgramWording) {
  // Every row here must fail, and just the program text is compared, so no Expected is needed.
  struct Case {
    Edit edit;
    int chemType;
    const char* program;
  };
  // The rows show how a value is quoted. What is not a number stands in quotes, with a hint where
  // the text suggests one: 78,11 a decimal comma, 1,078.5 a thousands separator. A number is
  // written out anew without quotes, so -5.0 becomes -5 and 2e12 becomes 2e+12, while 1e39, too
  // large for single precision, appears as typed.
  const std::vector<Case> cases = {
      {Set(&ChemicalTexts::molMass, "-78.1"), 1, "-78.1 is negative; a molar mass must be above 0"},
      {Set(&ChemicalTexts::molMass, "78,11"), 1, "\"78,11\" is not a number (a decimal comma?)"},
      {Set(&ChemicalTexts::molMass, "1,078.5"), 1,
       "\"1,078.5\" is not a number (a thousands separator?)"},
      {Set(&ChemicalTexts::molMass, "inf"), 1, "inf is not a finite number"},
      {Set(&ChemicalTexts::molMass, " -NaN "), 1, "-NaN is not a finite number"},
      {Set(&ChemicalTexts::molMass, "0x10"), 1, "\"0x10\" is not a number (write it in decimal)"},
      {Set(&ChemicalTexts::molMass, ""), 1, "empty; a molar mass is needed"},
      {Set(&ChemicalTexts::molMass, "0"), 1, "0 is zero; a molar mass must be above 0"},
      {Set(&ChemicalTexts::molMass, "2e12"), 1,
       "2e+12 is out of bounds; a molar mass must lie between 1E-12 and 1E+12"},
      {Set(&ChemicalTexts::molMass, "1e-39"), 1,
       "1e-39 is too close to 0; a number here must be 0 or from 3E-38 to 3E+38 in size"},
      // A number is shown as the number it is, however it was written.
      {Set(&ChemicalTexts::molMass, " -5.0 "), 1, "-5 is negative; a molar mass must be above 0"},
      {Set(&ChemicalTexts::molMass, "1e39"), 1,
       "1e39 is too large; a number here must be 0 or from 3E-38 to 3E+38 in size"},
      {Set(&ChemicalTexts::dataTemp, "-300"), 1,
       "-300 is at or below absolute zero; a data temperature must be above -273.15 \u00B0C"},
      {Set(&ChemicalTexts::logKow, "13"), 1,
       "13 is out of bounds; log Kow must lie between -3 and 12"},
      {Set(&ChemicalTexts::name, "  "), 1, "empty; a chemical needs a name"},
      {SetAt(&ChemicalTexts::type2Coeff, 2, "-1"), 2,
       "-1 is negative; a partition coefficient must not be negative"},
      {SetAt(&ChemicalTexts::type2Coeff, 2, "0"), 2,
       "0 is zero; a partition coefficient other than air-water must be above 0"},
      {SetAt(&ChemicalTexts::halfLives, 1, "-5"), 1, "-5 is negative; a half-life must be above 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    ChemicalTexts t = ValidChemical();
    c.edit(t);
    const CheckVerdict verdict = CheckChemProp(t, c.chemType, v);
    // This assertion stands in the test body, so a row that passes by mistake ends the whole test,
    // including the checks after the loop.
    ASSERT_TRUE(verdict.failed);
    EXPECT_EQ(verdict.program, c.program);
  }
  // The emissions screen's rules, in the same words.
  EXPECT_EQ(CheckErrEmis({"1", "-2", "3", "4"}, v).program,
            "-2 is negative; an emission rate must not be negative");
  EXPECT_EQ(CheckErrEmis({"0", "0", "0", "0"}, v).program,
            "the emissions add up to 0; at least one must be above 0");
  // A value too long or with a line break is shown short and on one line.
  ChemicalTexts t = ValidChemical();
  // Of the 61 characters, the first 40 are shown, followed by three dots inside the closing quote.
  t.molMass = std::string(60, 'x') + "\n";
  EXPECT_EQ(CheckChemProp(t, 1, v).program, "\"" + std::string(40, 'x') + "...\" is not a number");
}

// Tabs and line ends count as blanks along with spaces. Blanks inside a name stay, even two in a
// row, and a name of blanks alone becomes empty.
TEST(NewNames, LoseTheirOuterBlanks) {
  EXPECT_EQ(TrimBlanks(" Benzene "), "Benzene");
  EXPECT_EQ(TrimBlanks("\tBenzene, 1,2-di\r\n"), "Benzene, 1,2-di");
  EXPECT_EQ(TrimBlanks("Methyl  ethyl ketone"), "Methyl  ethyl ketone");
  EXPECT_EQ(TrimBlanks(" \t "), "");
  EXPECT_EQ(TrimBlanks(""), "");
}

// The rename check rebuilds its prompts before it runs, so it works even on
// a catalogue that was never built.
TEST(RenameCheck, BuildsItsOwnPrompts) {
  // Deliberately without BuildValidationMessages. The texts below are spelled out because a
  // comparison with this catalogue's own members could not show that they were filled with the
  // right words.
  Validation fresh;
  const CheckVerdict verdict = CheckNewName("", false, fresh);
  EXPECT_EQ(verdict.prompt, "The New Chemical Name has not\r\nbeen completed.  Please enter.");
  EXPECT_EQ(verdict.title, "Chemical Name Incomplete");
  EXPECT_TRUE(fresh.ErrorFound);
}

}  // namespace
}  // namespace quarn

namespace quarn {
namespace {

// A value judged alone is judged as the whole check of the chemical
// properties screen (or the emissions screen) judges its text in that box.
TEST(ValueBoxes, AgreeWithTheScreensChecks) {
  // chemType must be the type that box belongs to. The check ignores the boxes of the other types,
  // so with a wrong type it would pass whatever the text.
  struct Box {
    ValueBox box;
    int chemType;
    Edit put;  // puts the text into the box
  };
  // Shared by all edits below, which hold a reference to it and read it when they run. The loop
  // changes this one string and each edit then puts the current text into its own box, so it has
  // to outlive the table.
  std::string text;
  auto into = [&text](std::string ChemicalTexts::*box) {
    return Edit([&text, box](ChemicalTexts& t) { t.*box = text; });
  };
  // Fits the six-element coefficient arrays alone; the half-lives have four elements, so their row
  // writes its own edit.
  auto intoAt = [&text](std::array<std::string, 6> ChemicalTexts::*boxes, std::size_t i) {
    return Edit([&text, boxes, i](ChemicalTexts& t) { (t.*boxes)[i] = text; });
  };
  // Air-Water has its own entry because a zero is accepted there and refused for the other type 2
  // coefficients, for which index 3 stands in.
  const std::vector<Box> boxes = {
    {ValueBox::WaterSolubility, 1, into(&ChemicalTexts::waterSolubility)},
    {ValueBox::VapourPressure, 1, into(&ChemicalTexts::vapourPressure)},
    {ValueBox::LogKow, 1, into(&ChemicalTexts::logKow)},
    {ValueBox::Type2AirWater, 2, intoAt(&ChemicalTexts::type2Coeff, 0)},
    {ValueBox::Type2Coeff, 2, intoAt(&ChemicalTexts::type2Coeff, 3)},
    {ValueBox::Type3Coeff, 3, intoAt(&ChemicalTexts::type3Coeff, 2)},
    {ValueBox::HalfLife, 1, [&text](ChemicalTexts& t) { t.halfLives[1] = text; }},
  };
  // Chosen in pairs around the limits: 9.9E-12 and 1E-11 for water solubility, -3 and -3.1 as well
  // as 12 and 12.01 for Log Kow, 1E+12 and 1.01E+12 for the upper bound. 1E-39 and 2E-38 lie below
  // the smallest size of 3E-38, and 3.1E+38 lies above the largest of 3E+38.
  const float values[] = {-1.0f, 0.0f,  1E-39f, 2E-38f, 1E-12f, 9.9E-12f, 1E-11f,    -3.0f,
              -3.1f, 12.0f, 12.01f, 1.0f,   1E+11f, 1E+12f,   1.01E+12f, 3.1E+38f};
  char buffer[40];
  for (const Box& b : boxes) {
    for (float value : values) {
      // Nine significant digits are enough to bring a float back exactly, so the text check and
      // the value check judge the same number. With fewer digits they could disagree right at a
      // limit.
      std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
      text = buffer;
      SCOPED_TRACE(std::to_string(static_cast<int>(b.box)) + " " + text);
      ChemicalTexts texts = ValidChemical();
      b.put(texts);
      Validation v;
      BuildValidationMessages(v);
      // The other boxes are valid, so a failure can come just from the box under test. Only
      // acceptance is compared, since the value check returns a bool and gives no reason.
      EXPECT_EQ(!CheckChemProp(texts, b.chemType, v).failed, ChemPropAcceptsValue(b.box, value));
    }
  }
  for (float value : values) {
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
    SCOPED_TRACE(buffer);
    Validation v;
    BuildValidationMessages(v);
    // The 1 in the second box keeps the total above zero when the value is 0. With zeros
    // throughout, the check would fail on the total and say nothing about the box itself.
    EXPECT_EQ(!CheckErrEmis({buffer, "1", "0", "0"}, v).failed, ChemPropAcceptsValue(ValueBox::Emission, value));
  }
  // Infinity and NaN are tried separately and must be refused. NaN needs care when the limits are
  // changed: its comparisons with < and > are false, so a test that merely looks for values
  // outside the limits would let it through.
  EXPECT_FALSE(ChemPropAcceptsValue(ValueBox::HalfLife, std::numeric_limits<float>::infinity()));
  EXPECT_FALSE(ChemPropAcceptsValue(ValueBox::Emission, std::numeric_limits<float>::quiet_NaN()));
}

}  // namespace
}  // namespace quarn
