#pragma once

// The input rules of the chemical properties screen, the new chemical screen,
// the emissions screen and the rename check, as pure functions: the texts of
// the boxes go in, the verdict of the first failing check comes out. The
// screens apply the verdict (clear, highlight, message box, focus); the batch
// tool applies the very same rules without a window.
//
// Every numeric box first passes the standard checks, in this order:
//   empty                          not cleared, "incomplete field"
//   not a number                   cleared, "non-numeric"
//   beyond single precision        cleared, "outside the allowed range"
//   not zero, |x| < 3E-38 or > 3E+38   cleared, the box's own prompt
// and then its own negative, zero and range tests. Bounds are inclusive and
// compared in single precision, except that a data temperature must lie
// above absolute zero (-273.15 C).

#include <array>
#include <string>
#include <string_view>

#include "core/rules/Validation.h"

namespace quarn {

// What the first failing check asks the screen to do.
struct CheckVerdict {
  bool failed = false;
  // objectName of the failing box ("txtMolMass", "txt2PartCoeff_3",
  // "txtHLh_0", "txtEmisL3_kg_2", "cboChemName", "txtNewNm"); empty when the
  // failure belongs to no box (no chemical type chosen).
  std::string field;
  std::string prompt;  // message box text, a member of the catalogue
  std::string title;   // message box title, a member of the catalogue
  bool clear = false;     // empty the box before the message shows
  bool highlight = true;  // paint the box in the highlight colour
  // The same failure in the words of a program's user (the batch tool, the
  // Python module), who has no box to look at: what the value is and what
  // the rule asks, on one line, without the box's name, e.g.
  //   -78.1 is negative; a molar mass must be above 0
  //   "78,11" is not a number (a decimal comma?)
  //   inf is not a finite number
  // The value is shown as it was given (blanks trimmed, cut to 40 bytes,
  // control characters as '?'). Empty when the check passed.
  std::string program;
};

// The texts of the chemical boxes; both chemical screens hold the same set.
struct ChemicalTexts {
  std::string name;
  std::string molMass;
  std::string dataTemp;
  // Type 1.
  std::string waterSolubility;
  std::string vapourPressure;
  std::string logKow;
  std::string meltingPoint;
  // Type 2, relative to water: Air-Water, Soil-Water, Sediment-Water,
  // Suspended Particles-Water, Fish-Water, Aerosol-Water.
  std::array<std::string, 6> type2Coeff;
  // Type 3, relative to air: Water-Air, Soil-Air, Sediment-Air,
  // Suspended Particles-Air, Fish-Air, Aerosol-Air.
  std::array<std::string, 6> type3Coeff;
  // Half-lives in air, water, soil, sediment.
  std::array<std::string, 4> halfLives;
};

// A name as it is stored when the user gives a new one: without leading and
// trailing blanks (spaces, tabs, line ends), so "Benzene " cannot sit beside
// "Benzene" looking the same. A name made of blanks alone becomes empty.
std::string TrimBlanks(std::string_view text);

// Chemical properties screen (boxes cboChemName, txtMolMass, txtDataTempC,
// txtwatsol, txtVapPress, txtLogKow, txtMeltPtC, txt2PartCoeff_i,
// txt3PartCoeff_i, txtHLh_i).
namespace chemprop {
CheckVerdict CheckErrAll(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT1(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT2(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT3(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckerrHalfLife(const ChemicalTexts& texts, const Validation& validation);
}  // namespace chemprop

// New chemical screen (boxes txtNC1chemname, txtL2molmass, txtL2DataTemp,
// txtWatSol_g, txtVapPress, txtLogKow, txtMeltPtC, txt2PartCoeff_i,
// txt3PartCoeff_i, txt1HL_i). Its bounds are stricter than the properties
// screen's: type 3 coefficients must be positive and the half-lives stay
// within 1E-12 to 1E+12.
namespace newchem {
CheckVerdict CheckErrNewAll(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT1(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT2(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckErrT3(const ChemicalTexts& texts, const Validation& validation);
CheckVerdict CheckerrHalfLife(const ChemicalTexts& texts, const Validation& validation);
}  // namespace newchem

// The whole OK check of the chemical properties screen: name, molar mass and
// data temperature; then the boxes of the chemical's type; then the
// half-lives; the first failure ends the run. chemType is the number the
// screen shows; any other than 1, 2 or 3 (nothing could be loaded) checks
// no type boxes. Sets validation.ErrorFound to the verdict's failed flag.
CheckVerdict CheckChemProp(const ChemicalTexts& texts, int chemType, Validation& validation);

// The whole OK check of the new chemical screen, in the same order; chemType
// is the selected option, 0 when none is selected, which fails with the
// chemical type message and highlights no box. Sets validation.ErrorFound.
CheckVerdict CheckNewChem(const ChemicalTexts& texts, int chemType, Validation& validation);

// The boxes whose value a sampled input is checked against.
enum class ValueBox {
  WaterSolubility,
  VapourPressure,
  LogKow,
  Type2AirWater,  // the air-water coefficient, which may be zero
  Type2Coeff,     // the other five coefficients relative to water
  Type3Coeff,
  HalfLife,
  Emission,
};

// Whether the chemical properties screen (for an emission, the emissions
// screen) would accept this number, already held in single precision, in
// such a box: the magnitude, negative, zero and range tests of the box. A
// value that is not finite is refused. The emissions' test of their total
// is left to the caller.
bool ChemPropAcceptsValue(ValueBox box, float value);

// The four Level III emission boxes (air, water, soil, sediment), each in
// turn: empty; not a number (cleared); beyond single precision (cleared);
// negative (cleared); then the sum of all four boxes, each read as the
// number its text begins with and rounded to single precision as the model
// stores it (1E-50 counts as 0), must not be zero, else the box under test
// gets the focus without being cleared or highlighted. Sets
// validation.ErrorFound.
CheckVerdict CheckErrEmis(const std::array<std::string, 4>& texts, Validation& validation);

// The new name of a rename (box txtNewNm): empty or blank, or already stored under
// any letter case (the caller looks the name up in the store). Neither
// clears the box. Rewrites the rename prompts and titles first, then sets
// validation.ErrorFound.
CheckVerdict CheckNewName(std::string_view newName, bool nameAlreadyStored,
                          Validation& validation);

// A box that must hold a positive number (a time, a count of hours): the
// standard checks, then negative (cleared) and zero (cleared), in single
// precision like every other box. field names the box in the verdict. Sets
// validation.ErrorFound.
CheckVerdict CheckPositiveBox(std::string_view text, const std::string& field, Validation& validation);

// The chemical type a stored or typed text names: 1, 2 or 3 when the text
// is a number (read as every numeric box reads it) equal to exactly one of
// them ("2", "2.0", " 3 "); 0 for anything else ("2.5", "0", "", "two"). A
// type is a choice, never a measurement: 2.5 is not rounded to a type.
int ChemicalTypeOf(std::string_view text);

}  // namespace quarn
