#include "core/rules/FieldRules.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "core/text/FormatNumber.h"
#include "core/text/NumberChars.h"

namespace quarn {

namespace {

// A prompt or title of the catalogue; a null pointer marks a test a box
// does not have.
using Text = std::string Validation::*;

struct FieldTest {
  Text prompt = nullptr;
  Text title = nullptr;
  bool clear = true;
};

struct RangeTest {
  float low = 0.0f;
  float high = 0.0f;
  Text prompt = nullptr;  // the title is always "outside reasonable bounds"
  bool clear = true;
  bool lowExcluded = false;  // the low bound itself fails too
};

// The checks of one numeric box after the standard ones: the prompt of the
// magnitude test (S4), then the negative, zero and range tests.
struct NumericRule {
  Text magnitudePrompt = nullptr;
  FieldTest negative;
  FieldTest zero;
  RangeTest range;
  // What the box holds, as the program wording names it ("a molar mass").
  const char* noun = "the value";
};

// The magnitudes a single-precision field may hold, zero aside.
constexpr float kSmallestMagnitude = 3E-38f;
constexpr float kLargestMagnitude = 3E+38f;

constexpr Text R = &Validation::MsgOutsideRange;
constexpr Text B = &Validation::MsgOutsideBounds;
constexpr Text K = &Validation::MsgLogKowBounds;

constexpr FieldTest kNegative{&Validation::MsgNegativeValue, &Validation::TitleNegativeValue};
constexpr FieldTest kZero{&Validation::MsgZeroValue, &Validation::TitleZeroNotPermitted};
// The coefficients of the property screens report their negatives as out of bounds.
constexpr FieldTest kNegativeOutOfBounds{&Validation::MsgNegativeValue,
                                         &Validation::TitleOutsideBounds};
constexpr RangeTest kRange12{1E-12f, 1E+12f, B};
constexpr RangeTest kRange11To12{1E-11f, 1E+12f, B};

// Rules shared by both chemical screens.
constexpr NumericRule kMolMass{B, kNegative, kZero, kRange12, "a molar mass"};
// Absolute zero and anything colder would give a temperature of no kelvin
// or fewer: negative capacities and percentages above 100.
constexpr float kAbsoluteZeroC = -273.15f;
constexpr NumericRule kDataTemp{
    B,
    {},
    {},
    {kAbsoluteZeroC, kLargestMagnitude, &Validation::MsgBelowAbsoluteZero, true, true},
    "a data temperature"};
constexpr NumericRule kLogKow{K, {}, {}, {-3.0f, 12.0f, K}, "log Kow"};
constexpr NumericRule kType2Coeff{R, kNegativeOutOfBounds, {}, {}, "a partition coefficient"};

// Chemical properties screen.
constexpr NumericRule kPropWaterSolubility{R, kNegative, kZero, kRange11To12, "a water solubility"};
constexpr NumericRule kPropVapourPressure{R, kNegative, kZero, kRange12, "a vapour pressure"};
constexpr NumericRule kPropMeltingPoint{R, {}, {}, {}, "a melting point"};
// A zero type 3 coefficient is accepted here: the chemical simply has no
// capacity in that phase.
constexpr NumericRule kPropType3Coeff{R, kNegativeOutOfBounds, {}, {}, "a partition coefficient"};
// No upper bound: the "negligible" half-life 1E+11 and anything above pass.
constexpr NumericRule kPropHalfLife{
    R, kNegative, {&Validation::MsgZeroValue, &Validation::TitleOutsideBounds}, {}, "a half-life"};

// New chemical screen.
constexpr NumericRule kNewWaterSolubility{B, kNegative, kZero, kRange11To12, "a water solubility"};
constexpr NumericRule kNewVapourPressure{B, kNegative, kZero, kRange12, "a vapour pressure"};
constexpr NumericRule kNewMeltingPoint{B, {}, {}, {}, "a melting point"};
// The negative and zero tests leave the text in the box so the user sees
// what was typed; the range test clears it like every other.
constexpr NumericRule kNewType3Coeff{
    B,
    {&Validation::MsgNegativeValue, &Validation::TitleNegativeValue, false},
    {&Validation::MsgZeroValue, &Validation::TitleZeroNotPermitted, false},
    kRange12,
    "a partition coefficient"};
// A zero half-life is reported with the bounds text, not the zero text.
constexpr NumericRule kNewHalfLife{B,
                                   kNegative,
                                   {&Validation::MsgOutsideBounds, &Validation::TitleOutsideBounds},
                                   kRange12,
                                   "a half-life"};

CheckVerdict Fail(std::string field, const std::string& prompt, const std::string& title,
                  bool clear, bool highlight = true, std::string program = std::string()) {
  CheckVerdict verdict;
  verdict.failed = true;
  verdict.program = std::move(program);
  verdict.field = std::move(field);
  verdict.prompt = prompt;
  verdict.title = title;
  verdict.clear = clear;
  verdict.highlight = highlight;
  return verdict;
}

CheckVerdict Pass() { return CheckVerdict{}; }

// A rate as the emissions record would hold it. Beyond single precision it
// stays a large number (the box itself fails its own overflow test).
double AsStoredRate(double rate) {
  if (!std::isfinite(rate) || std::fabs(rate) > std::numeric_limits<float>::max()) return rate;
  return static_cast<float>(rate);
}

// The program wording: a value as the user gave it, on one line and short.
std::string Shown(std::string_view text) {
  std::string shown = TrimBlanks(text);
  constexpr std::size_t kMaxShown = 40;
  if (shown.size() > kMaxShown) {
    std::size_t cut = kMaxShown;
    // Never inside a UTF-8 character: back off over continuation bytes.
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "...";
  }
  for (char& ch : shown) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte == 0x7f) ch = '?';
  }
  return shown;
}

// What is wrong with a text that is no number, with a guess at why.
std::string NotANumberWording(std::string_view text) {
  std::string lower = TrimBlanks(text);
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string_view word = lower;
  if (!word.empty() && (word[0] == '+' || word[0] == '-')) word.remove_prefix(1);
  if (word == "inf" || word == "infinity" || word == "nan") {
    return Shown(text) + " is not a finite number";
  }
  std::string hint;
  if (lower.find(',') != std::string::npos) {
    std::string point = lower, none;
    for (char& ch : point) {
      if (ch == ',') ch = '.';
    }
    for (const char ch : lower) {
      if (ch != ',') none += ch;
    }
    if (ParseFieldValue(point).status == FieldParse::Ok) {
      hint = " (a decimal comma?)";
    } else if (ParseFieldValue(none).status == FieldParse::Ok) {
      hint = " (a thousands separator?)";
    }
  } else if (lower.size() > 1 && lower[0] == '0' && lower[1] == 'x') {
    hint = " (write it in decimal)";
  }
  return "\"" + Shown(text) + "\" is not a number" + hint;
}

// A value that reads as a number, shown as the number it is (the shortest
// text that reads back as the same double), so that "-5", "-5.0" and " -5"
// are told alike whichever front end turned a cell into text.
std::string ShownNumber(double value) {
  char text[32];
  const auto result = ToChars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

constexpr const char* kMagnitudeRule = "a number here must be 0 or from 3E-38 to 3E+38 in size";

std::string TooLargeWording(std::string_view text) {
  return Shown(text) + " is too large; " + kMagnitudeRule;
}

std::string EmptyWording(const char* noun) { return std::string("empty; ") + noun + " is needed"; }

// The wording of a box's own test, from the same rule the desktop applies.
std::string OwnFailureWording(std::string_view text, const NumericRule& rule, int test) {
  const std::string value = ShownNumber(ParseFieldValue(text).exact);
  const std::string noun = rule.noun;
  const bool positive = rule.zero.prompt != nullptr && rule.negative.prompt != nullptr;
  switch (test) {
    case 1:  // negative
      return value + " is negative; " + noun +
             (positive ? " must be above 0" : " must not be negative");
    case 2:  // zero
      return value + " is zero; " + noun + (positive ? " must be above 0" : " may not be 0");
    default: {  // range
      if (rule.range.high >= kLargestMagnitude) {
        return value + " is at or below absolute zero; " + noun + " must be above " +
               GeneralText(rule.range.low) + " \u00B0C";
      }
      return value + " is out of bounds; " + noun + " must lie between " +
             GeneralText(rule.range.low) + " and " + GeneralText(rule.range.high);
    }
  }
}

std::string Indexed(const char* box, std::size_t index) {
  return std::string(box) + "_" + std::to_string(index);
}

// The name boxes only need to be filled in; blanks alone fill nothing.
CheckVerdict CheckName(const std::string& text, const char* field, const Validation& v) {
  if (TrimBlanks(text).empty()) {
    return Fail(field, v.MsgIncompleteField, v.TitleIncompleteField, false, true,
                "empty; a chemical needs a name");
  }
  return Pass();
}

// The standard checks, shared by every numeric box that has them. On
// success `value` holds the box's number in single precision.
CheckVerdict CheckStandard(const std::string& text, const NumericRule& rule, const char* field,
                           const Validation& v, float& value) {
  const FieldValue parsed = ParseFieldValue(text);
  switch (parsed.status) {
    case FieldParse::Empty:
      return Fail(field, v.MsgIncompleteField, v.TitleIncompleteField, false, true,
                  EmptyWording(rule.noun));
    case FieldParse::NonNumeric:
      return Fail(field, v.MsgNonNumeric, v.TitleNonNumeric, true, true, NotANumberWording(text));
    case FieldParse::Overflow:
      return Fail(field, v.MsgOutsideRange, v.TitleOutsideBounds, true, true,
                  TooLargeWording(text));
    case FieldParse::Ok:
      break;
  }
  value = parsed.value;
  const float magnitude = std::fabs(value);
  if (value != 0.0f && (magnitude < kSmallestMagnitude || magnitude > kLargestMagnitude)) {
    return Fail(field, v.*rule.magnitudePrompt, v.TitleOutsideBounds, true, true,
                ShownNumber(parsed.exact) +
                    (magnitude < kSmallestMagnitude ? " is too close to 0; " : " is too large; ") +
                    kMagnitudeRule);
  }
  return Pass();
}

// The box's own tests after the standard ones, on its single-precision value.
enum class OwnTest { Passed, Negative, Zero, Range };

OwnTest FirstOwnFailure(float value, const NumericRule& rule) {
  if (rule.negative.prompt != nullptr && value < 0.0f) {
    return OwnTest::Negative;
  }
  if (rule.zero.prompt != nullptr && value == 0.0f) {
    return OwnTest::Zero;
  }
  const bool belowLow =
      rule.range.lowExcluded ? value <= rule.range.low : value < rule.range.low;
  if (rule.range.prompt != nullptr && (belowLow || value > rule.range.high)) {
    return OwnTest::Range;
  }
  return OwnTest::Passed;
}

CheckVerdict CheckNumeric(const std::string& text, const NumericRule& rule, const char* field,
                          const Validation& v) {
  float value = 0.0f;
  CheckVerdict verdict = CheckStandard(text, rule, field, v, value);
  if (verdict.failed) {
    return verdict;
  }
  switch (FirstOwnFailure(value, rule)) {
    case OwnTest::Negative:
      return Fail(field, v.*rule.negative.prompt, v.*rule.negative.title, rule.negative.clear, true,
                  OwnFailureWording(text, rule, 1));
    case OwnTest::Zero:
      return Fail(field, v.*rule.zero.prompt, v.*rule.zero.title, rule.zero.clear, true,
                  OwnFailureWording(text, rule, 2));
    case OwnTest::Range:
      return Fail(field, v.*rule.range.prompt, v.TitleOutsideBounds, rule.range.clear, true,
                  OwnFailureWording(text, rule, 3));
    case OwnTest::Passed:
      break;
  }
  return Pass();
}

template <std::size_t N>
CheckVerdict CheckEach(const std::array<std::string, N>& texts, const NumericRule& rule,
                       const char* box, const Validation& v) {
  for (std::size_t i = 0; i < N; ++i) {
    const std::string field = Indexed(box, i);
    CheckVerdict verdict = CheckNumeric(texts[i], rule, field.c_str(), v);
    if (verdict.failed) {
      return verdict;
    }
  }
  return Pass();
}

// Type 2 coefficients are the same on both screens. The zero test runs as a
// second pass, only after every box passed the first, and spares Air-Water
// (index 0): an involatile chemical may have no air-water partitioning, but
// every other phase must take some up.
CheckVerdict CheckType2(const ChemicalTexts& texts, const Validation& v) {
  CheckVerdict verdict = CheckEach(texts.type2Coeff, kType2Coeff, "txt2PartCoeff", v);
  if (verdict.failed) {
    return verdict;
  }
  for (std::size_t i = 1; i < texts.type2Coeff.size(); ++i) {
    if (ParseFieldValue(texts.type2Coeff[i]).value == 0.0f) {
      return Fail(Indexed("txt2PartCoeff", i), v.MsgZeroValue, v.TitleOutsideBounds, true, true,
                  ShownNumber(ParseFieldValue(texts.type2Coeff[i]).exact) +
                      " is zero; a partition coefficient other than air-water must be above 0");
    }
  }
  return Pass();
}

// Runs the checks of a chemical screen in the order of its OK button.
template <typename All, typename T1, typename T2, typename T3, typename HalfLife>
CheckVerdict RunChemicalChecks(const ChemicalTexts& texts, int chemType, const Validation& v,
                               All all, T1 t1, T2 t2, T3 t3, HalfLife halfLife,
                               bool typeRequired) {
  CheckVerdict verdict = all(texts, v);
  if (verdict.failed) {
    return verdict;
  }
  switch (chemType) {
    case 1:
      verdict = t1(texts, v);
      break;
    case 2:
      verdict = t2(texts, v);
      break;
    case 3:
      verdict = t3(texts, v);
      break;
    default:
      if (typeRequired) {
        return Fail(std::string(), v.MsgChemTypeMissing, v.TitleChemTypeMissing, false, false,
                    "no chemical type is chosen; it must be 1, 2 or 3");
      }
      // The properties screen shows no type only when nothing could be read
      // from the store; there are no type boxes to check then.
      break;
  }
  if (verdict.failed) {
    return verdict;
  }
  return halfLife(texts, v);
}

}  // namespace

std::string TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(kBlanks);
  return std::string(text.substr(first, last - first + 1));
}

namespace chemprop {

CheckVerdict CheckErrAll(const ChemicalTexts& texts, const Validation& v) {
  CheckVerdict verdict = CheckName(texts.name, "cboChemName", v);
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.molMass, kMolMass, "txtMolMass", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.dataTemp, kDataTemp, "txtDataTempC", v);
  }
  return verdict;
}

CheckVerdict CheckErrT1(const ChemicalTexts& texts, const Validation& v) {
  CheckVerdict verdict = CheckNumeric(texts.waterSolubility, kPropWaterSolubility, "txtwatsol", v);
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.vapourPressure, kPropVapourPressure, "txtVapPress", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.logKow, kLogKow, "txtLogKow", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.meltingPoint, kPropMeltingPoint, "txtMeltPtC", v);
  }
  return verdict;
}

CheckVerdict CheckErrT2(const ChemicalTexts& texts, const Validation& v) {
  return CheckType2(texts, v);
}

CheckVerdict CheckErrT3(const ChemicalTexts& texts, const Validation& v) {
  return CheckEach(texts.type3Coeff, kPropType3Coeff, "txt3PartCoeff", v);
}

CheckVerdict CheckerrHalfLife(const ChemicalTexts& texts, const Validation& v) {
  return CheckEach(texts.halfLives, kPropHalfLife, "txtHLh", v);
}

}  // namespace chemprop

namespace newchem {

CheckVerdict CheckErrNewAll(const ChemicalTexts& texts, const Validation& v) {
  CheckVerdict verdict = CheckName(texts.name, "txtNC1chemname", v);
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.molMass, kMolMass, "txtL2molmass", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.dataTemp, kDataTemp, "txtL2DataTemp", v);
  }
  return verdict;
}

CheckVerdict CheckErrT1(const ChemicalTexts& texts, const Validation& v) {
  CheckVerdict verdict =
      CheckNumeric(texts.waterSolubility, kNewWaterSolubility, "txtWatSol_g", v);
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.vapourPressure, kNewVapourPressure, "txtVapPress", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.logKow, kLogKow, "txtLogKow", v);
  }
  if (!verdict.failed) {
    verdict = CheckNumeric(texts.meltingPoint, kNewMeltingPoint, "txtMeltPtC", v);
  }
  return verdict;
}

CheckVerdict CheckErrT2(const ChemicalTexts& texts, const Validation& v) {
  return CheckType2(texts, v);
}

CheckVerdict CheckErrT3(const ChemicalTexts& texts, const Validation& v) {
  return CheckEach(texts.type3Coeff, kNewType3Coeff, "txt3PartCoeff", v);
}

CheckVerdict CheckerrHalfLife(const ChemicalTexts& texts, const Validation& v) {
  return CheckEach(texts.halfLives, kNewHalfLife, "txt1HL", v);
}

}  // namespace newchem

bool ChemPropAcceptsValue(ValueBox box, float value) {
  if (!std::isfinite(value)) {
    return false;
  }
  if (box == ValueBox::Emission) {
    // The emission boxes have no magnitude test of their own.
    return value >= 0.0f;
  }
  const float magnitude = std::fabs(value);
  if (value != 0.0f && (magnitude < kSmallestMagnitude || magnitude > kLargestMagnitude)) {
    return false;
  }
  switch (box) {
    case ValueBox::WaterSolubility:
      return FirstOwnFailure(value, kPropWaterSolubility) == OwnTest::Passed;
    case ValueBox::VapourPressure:
      return FirstOwnFailure(value, kPropVapourPressure) == OwnTest::Passed;
    case ValueBox::LogKow:
      return FirstOwnFailure(value, kLogKow) == OwnTest::Passed;
    case ValueBox::Type2AirWater:
      return FirstOwnFailure(value, kType2Coeff) == OwnTest::Passed;
    case ValueBox::Type2Coeff:
      // The second pass of the type 2 check: no zero but for air-water.
      return FirstOwnFailure(value, kType2Coeff) == OwnTest::Passed && value != 0.0f;
    case ValueBox::Type3Coeff:
      return FirstOwnFailure(value, kPropType3Coeff) == OwnTest::Passed;
    case ValueBox::HalfLife:
      return FirstOwnFailure(value, kPropHalfLife) == OwnTest::Passed;
    case ValueBox::Emission:
      break;
  }
  return true;
}

CheckVerdict CheckChemProp(const ChemicalTexts& texts, int chemType, Validation& validation) {
  CheckVerdict verdict = RunChemicalChecks(
      texts, chemType, validation, chemprop::CheckErrAll, chemprop::CheckErrT1,
      chemprop::CheckErrT2, chemprop::CheckErrT3, chemprop::CheckerrHalfLife, false);
  validation.ErrorFound = verdict.failed;
  return verdict;
}

CheckVerdict CheckNewChem(const ChemicalTexts& texts, int chemType, Validation& validation) {
  CheckVerdict verdict = RunChemicalChecks(
      texts, chemType, validation, newchem::CheckErrNewAll, newchem::CheckErrT1,
      newchem::CheckErrT2, newchem::CheckErrT3, newchem::CheckerrHalfLife, true);
  validation.ErrorFound = verdict.failed;
  return verdict;
}

CheckVerdict CheckErrEmis(const std::array<std::string, 4>& texts, Validation& validation) {
  const Validation& v = validation;
  CheckVerdict verdict;
  for (std::size_t i = 0; i < texts.size() && !verdict.failed; ++i) {
    const std::string field = Indexed("txtEmisL3_kg", i);
    const FieldValue parsed = ParseFieldValue(texts[i]);
    if (parsed.status == FieldParse::Empty) {
      verdict = Fail(field, v.MsgIncompleteField, v.TitleIncompleteField, false, true,
                     EmptyWording("an emission rate"));
    } else if (parsed.status == FieldParse::NonNumeric) {
      verdict =
          Fail(field, v.MsgNonNumeric, v.TitleNonNumeric, true, true, NotANumberWording(texts[i]));
    } else if (parsed.status == FieldParse::Overflow) {
      // A rate beyond single precision cannot be stored in the emissions
      // record; it is turned away like an overflow in any other box.
      verdict = Fail(field, v.MsgOutsideRange, v.TitleOutsideBounds, true, true,
                     Shown(texts[i]) + " is too large; an emission rate must be at most 3.4E+38");
    } else if (parsed.value < 0.0f) {
      verdict = Fail(field, v.MsgNegativeValue, v.TitleNegativeValue, true, true,
                     ShownNumber(parsed.exact) + " is negative; an emission rate must not be negative");
    } else {
      // The total is taken over all four boxes, including those not checked
      // yet, each read as the number its text begins with and held in
      // single precision as the emissions record holds it: a rate too small
      // for a float is no emission at all.
      double total = 0.0;
      for (const std::string& text : texts) {
        total += AsStoredRate(LeadingNumber(text));
      }
      if (total == 0.0) {
        verdict = Fail(field, v.MsgAtLeastOnePositive, v.TitleTotalZero, false, false,
                       "the emissions add up to 0; at least one must be above 0");
      }
    }
  }
  validation.ErrorFound = verdict.failed;
  return verdict;
}

CheckVerdict CheckNewName(std::string_view newName, bool nameAlreadyStored,
                          Validation& validation) {
  BuildRenameMessages(validation);
  CheckVerdict verdict;
  if (TrimBlanks(newName).empty()) {
    verdict = Fail("txtNewNm", validation.MsgNewNameIncomplete, validation.TitleNameIncomplete,
                   false, true, "empty; a chemical needs a name");
  } else if (nameAlreadyStored) {
    verdict = Fail("txtNewNm", validation.MsgNameInUse, validation.TitleDuplicateName, false, true,
                   "a chemical named \"" + Shown(newName) + "\" is stored already");
  }
  validation.ErrorFound = verdict.failed;
  return verdict;
}

CheckVerdict CheckPositiveBox(std::string_view text, const std::string& field, Validation& validation) {
  constexpr NumericRule kPositive{R, kNegative, kZero, {}, "the value"};
  const CheckVerdict verdict = CheckNumeric(std::string(text), kPositive, field.c_str(), validation);
  validation.ErrorFound = verdict.failed;
  return verdict;
}

int ChemicalTypeOf(std::string_view text) {
  const FieldValue parsed = ParseFieldValue(text);
  if (parsed.status != FieldParse::Ok) return 0;
  for (int type = 1; type <= 3; ++type) {
    if (parsed.exact == type) return type;
  }
  return 0;
}

}  // namespace quarn
