/*
 * Builds the chemicals and models that the engine tests start from. A chemical made by one of the
 * three type functions goes into a model, which then gets its Kelvin temperature, the standard
 * environment and the emissions, in that order; it can be handed over at that point or after a
 * calculation. A shared table pairs chemicals of each type with Level III emissions.
 */
#include "tests/core/engine/EngineFixtures.h"

#include <gtest/gtest.h>

namespace quarn::test {

// A fault fails the test without stopping it, so the caller may go on with a model that holds no
// results.
Model ComputedModel(const Chemical& chem) {
    Model m = PreparedModel(chem);
    const ComputeOutcome outcome = ComputeModel(m);
    EXPECT_TRUE(outcome.ok) << DescribeFault(outcome.fault);
    return m;
}

Model PreparedModel(const Chemical& chem, const Vec4& emissionsKgH) {
    Model m;
    m.Chemical = chem;
    // Replaces whatever Kelvin value the chemical carried; a test that needs a mismatched one must
    // set it afterwards.
    m.Chemical.DataTempK = chem.DataTempC + 273.15f;
    // Has to follow the temperature: the air density is fixed here, and zero Kelvin makes the
    // set-up fail.
    SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = emissionsKgH;
    return m;
}

Chemical Type1(float molMass, float tempC, float watSol, float vapPress, float logKow, float meltPt, Vec4 halfLives) {
    Chemical c;
    c.ChemName = "type 1";
    c.ChemType = 1;
    c.MolMass = molMass;
    c.DataTempC = tempC;
    c.DataTempK = tempC + 273.15f;
    c.WatSol_g = watSol;
    c.VapPress = vapPress;
    c.LogKow = logKow;
    c.MeltPtC = meltPt;
    c.HalfLifeH = halfLives;
    return c;
}

// Type3 takes the same parameter types in the same order, so calling the wrong one, or swapping
// two coefficients, still compiles.
Chemical Type2(float molMass, float tempC, float kaw, float kdSoil, float kdSed, float kdSus, float kFish,
               float kAerosol, Vec4 halfLives) {
    Chemical c;
    c.ChemName = "type 2";
    c.ChemType = 2;
    c.MolMass = molMass;
    c.DataTempC = tempC;
    c.DataTempK = tempC + 273.15f;
    c.K_Air_Water = kaw;
    c.K_Soil_Water_Lkg = kdSoil;
    c.K_Sed_Water_Lkg = kdSed;
    c.K_SusSed_Water_Lkg = kdSus;
    c.K_Fish_Water_Lkg = kFish;
    c.K_Aerosol_Water = kAerosol;
    c.HalfLifeH = halfLives;
    return c;
}

// The partner phase is air, so kwa is water over air, the inverse of the ratio Type2 takes; zero
// means no capacity in water.
Chemical Type3(float molMass, float tempC, float kwa, float ksa, float ksed, float ksus, float kfish, float kaer,
               Vec4 halfLives) {
    Chemical c;
    c.ChemName = "type 3";
    c.ChemType = 3;
    c.MolMass = molMass;
    c.DataTempC = tempC;
    c.DataTempK = tempC + 273.15f;
    c.K_Water_Air = kwa;
    c.K_Soil_Air = ksa;
    c.K_Sed_Air = ksed;
    c.K_SusSed_Air = ksus;
    c.K_Fish_Air = kfish;
    c.K_Aerosol_Air = kaer;
    c.HalfLifeH = halfLives;
    return c;
}

// Built once, on the first call; later calls return the same vector.
const std::vector<ChemicalCase>& ChemicalTable() {
    // Type 1 entries are solid when the melting point (151) lies above the data temperature (25),
    // liquid when below (5.5). Emissions run air, water, soil, sediment.
    static const std::vector<ChemicalCase> table = {
        {"liquid type 1 (benzene-like)",
         Type1(78.11f, 25, 1780, 12700, 2.13f, 5.5f, {170, 550, 550, 1700}),
         {1000, 1000, 1000, 0}},
        {"solid type 1 (PAH-like)",
         Type1(202.3f, 25, 0.135f, 6.0E-04f, 5.18f, 151, {55, 1700, 17000, 55000}),
         {1000, 1000, 1000, 0}},
        {"solid type 1 at 20 C, air only",
         Type1(128.2f, 20, 31, 10.4f, 3.37f, 80.5f, {17, 550, 1700, 5500}),
         {1000, 0, 0, 0}},
        {"type 1, sediment only",
         Type1(290.8f, 25, 7.3f, 5.6E-03f, 3.7f, 112.5f, {55, 1700, 5500, 17000}),
         {0, 0, 0, 1000}},
        {"involatile type 2", Type2(100, 25, 0, 100, 200, 150, 50, 1, {1E+11f, 1000, 2000, 3000}), {0, 1000, 1000, 0}},
        {"volatile type 2",
         Type2(100, 25, 0.01f, 100, 100, 100, 100, 1, {693, 693, 693, 693}),
         {1000, 1000, 1000, 1000}},
        {"type 3", Type3(300, 25, 0.5f, 2000, 3000, 5000, 1000, 1E+06f, {100, 1000, 1000, 10000}), {1000, 0, 1000, 0}},
    };
    return table;
}

}  // namespace quarn::test
