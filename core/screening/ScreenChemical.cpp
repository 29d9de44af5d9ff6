/*
 * Takes the texts of one chemical to a screening result, in a model local to the call. The type is
 * settled first; then the texts are checked, converted to numbers, placed in the environment,
 * computed and screened. The first stage that fails ends the run, with its reason in `problem` and
 * `ok` left false. The conversion reports no errors, so it has to follow the check.
 */
#include "core/screening/ScreenChemical.h"

#include <cstdint>

#include "core/engine/Engine.h"
#include "core/rules/Validation.h"
#include "core/text/FormatNumber.h"

namespace quarn {
namespace {

// Keeps only the value of the parse; a text that is no valid number goes unnoticed here.
float Number(const std::string& text) { return ParseFieldValue(text).value; }

}  // namespace

Chemical CheckedChemical(const ChemicalTexts& t, int type) {
    Chemical c;
    c.ChemName = t.name;
    c.ChemType = static_cast<std::int16_t>(type);
    c.MolMass = Number(t.molMass);
    c.DataTempC = Number(t.dataTemp);
    c.DataTempK = static_cast<float>(static_cast<double>(c.DataTempC) + 273.15);
    for (std::size_t i = 0; i < 4; ++i) c.HalfLifeH[i] = Number(t.halfLives[i]);
    if (type == 1) {
        c.WatSol_g = Number(t.waterSolubility);
        c.VapPress = Number(t.vapourPressure);
        c.LogKow = Number(t.logKow);
        c.MeltPtC = Number(t.meltingPoint);
    } else if (type == 2) {
        // Text i goes to the field at k[i], so this list must keep the order of type2Coeff.
        float* k[6] = {&c.K_Air_Water,        &c.K_Soil_Water_Lkg, &c.K_Sed_Water_Lkg,
                       &c.K_SusSed_Water_Lkg, &c.K_Fish_Water_Lkg, &c.K_Aerosol_Water};
        for (std::size_t i = 0; i < 6; ++i) *k[i] = Number(t.type2Coeff[i]);
    } else if (type == 3) {
        float* k[6] = {&c.K_Water_Air, &c.K_Soil_Air, &c.K_Sed_Air, &c.K_SusSed_Air, &c.K_Fish_Air, &c.K_Aerosol_Air};
        for (std::size_t i = 0; i < 6; ++i) *k[i] = Number(t.type3Coeff[i]);
    }
    return c;
}

ChemicalScreening ScreenChemicalTexts(const ChemicalTexts& texts, const std::string& typeText) {
    return ScreenChemicalTexts(texts, typeText, StandardEnvironmentInputs());
}

ChemicalScreening ScreenChemicalTexts(const ChemicalTexts& texts, const std::string& typeText,
                                      const EnvironmentInputs& environment,
                                      const std::function<void(Chemical&)>& reexpress) {
    ChemicalScreening out;
    const int type = ChemicalTypeOf(typeText);
    if (type == 0) {
        out.problem = "its chemical type is not 1, 2 or 3";
        return out;
    }
    Validation validation;
    BuildValidationMessages(validation);
    const CheckVerdict verdict = CheckChemProp(texts, type, validation);
    if (verdict.failed) {
        out.problem = "its properties fail the input checks (" + verdict.title + ")";
        return out;
    }
    Model m;
    m.Chemical = CheckedChemical(texts, type);
    // Runs after the check, so the rules judge the texts as given, and before SetEnvironment, so
    // the model holds the converted chemical from then on. An empty function is skipped.
    if (reexpress) reexpress(m.Chemical);
    ComputeOutcome outcome = SetEnvironment(m, environment);
    if (outcome.ok) {
        // The emissions do not change the D values the screening reads.
        m.Emissions.AmountL1Kg = 100000;
        m.Emissions.RateL2KgH = 1000;
        m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
        outcome = ComputeModel(m);
    }
    // Covers both calls: if SetEnvironment failed, ComputeModel was skipped and outcome still
    // holds the first fault.
    if (!outcome.ok) {
        out.problem = DescribeFault(outcome.fault);
        return out;
    }
    const ScreeningOutcome screening = ComputeScreening(m);
    if (!screening.ok) {
        out.problem = DescribeScreeningFault(screening.fault);
        return out;
    }
    out.ok = true;
    out.result = screening.result;
    return out;
}

}  // namespace quarn
