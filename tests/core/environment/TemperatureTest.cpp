// The re-expression of a chemical at another temperature. Expected numbers
// are worked by hand from the van 't Hoff relations and the published
// half-life rules, never read back from the code.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/engine/Engine.h"
#include "core/environment/EnvironmentFile.h"
#include "core/environment/Temperature.h"

namespace quarn {
namespace {

// Checks how a chemical's properties are moved from the temperature of its data to that of an
// environment. Three sample chemicals, one for each ChemType used here, go either through
// ReexpressWorking, whose double results allow tight tolerances, or through ChemicalAtTemperature,
// which gives a Chemical in single precision. Computed then runs such a chemical through the whole
// model, so that the effect on Henry's constant, rate constants and capacities can be seen. The
// last tests cover the note text, the environment file and the names of the half-life rules.
Chemical Benzene() {
    Chemical c;
    c.ChemName = "Benzene";
    c.ChemType = 1;
    c.MolMass = 78.11f;
    c.DataTempC = 25;
    c.DataTempK = 298.15f;
    c.WatSol_g = 1780;
    c.VapPress = 12700;
    c.LogKow = 2.13f;
    c.MeltPtC = 5.5f;
    c.HalfLifeH = {170, 550, 1700, 5500};
    return c;
}

// Described by coefficients relative to water, with no vapour pressure or solubility set. The
// half-life of 1E+11 h in air stands for negligible degradation, which NegligibleHalfLifeStays
// relies on.
Chemical Type2Chemical() {
    Chemical c;
    c.ChemName = "Involatile";
    c.ChemType = 2;
    c.MolMass = 300;
    c.DataTempC = 25;
    c.DataTempK = 298.15f;
    c.K_Air_Water = 0;
    c.K_Soil_Water_Lkg = 10;
    c.K_Sed_Water_Lkg = 20;
    c.K_SusSed_Water_Lkg = 30;
    c.K_Fish_Water_Lkg = 5;
    c.K_Aerosol_Water = 0;
    c.HalfLifeH = {1E+11f, 100, 1000, 1E+4f};
    return c;
}

// Described by coefficients relative to air. Its four half-lives are all ordinary ones, so a
// temperature rule can act on each compartment.
Chemical Type3Chemical() {
    Chemical c;
    c.ChemName = "Insoluble";
    c.ChemType = 3;
    c.MolMass = 200;
    c.DataTempC = 25;
    c.DataTempK = 298.15f;
    c.K_Water_Air = 0.5f;
    c.K_Soil_Air = 100;
    c.K_Sed_Air = 200;
    c.K_SusSed_Air = 300;
    c.K_Fish_Air = 50;
    c.K_Aerosol_Air = 1E+4f;
    c.HalfLifeH = {10, 100, 1000, 1E+4f};
    return c;
}

// Runs a chemical through the model with the Standard environment and fixed emissions, so two
// results differ only by the chemical. The checks inside are EXPECT because ASSERT cannot be used
// in a function that returns a value.
Model Computed(const Chemical& chem) {
    Model m;
    m.Chemical = chem;
    // Kelvin is derived again from Celsius, so the two agree for a re-expressed chemical as well.
    m.Chemical.DataTempK = chem.DataTempC + 273.15f;
    EXPECT_TRUE(SetStandardEnvironment(m).ok);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    EXPECT_TRUE(ComputeModel(m).ok);
    return m;
}

// Stricter than ==, which would take 0 and -0 as equal.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(Temperature, BenzeneAtFiveDegrees) {
    const Chemical benzene = Benzene();
    const TemperatureWorking w = ReexpressWorking(TemperatureInputsOf(benzene), {}, 5, HalfLifeTemperatureRule::Q10);
    EXPECT_NEAR(w.dHvap / 1000, 33.90, 0.005);
    EXPECT_NEAR(w.PL, 4750.1, 0.05);
    // Benzene melts at 5.5 °C and is therefore just solid at 5 °C: exp(6.79·(1 − 278.65/278.15)) =
    // 0.98787.
    EXPECT_NEAR(w.FR, 0.98787, 5E-6);
    EXPECT_DOUBLE_EQ(w.FR0, 1);  // liquid at 25 °C

    const Chemical at5 = ChemicalAtTemperature(benzene, {}, 5, HalfLifeTemperatureRule::Q10);
    EXPECT_EQ(at5.DataTempC, 5.0f);
    // The solid's pressure is the liquid's times FR: 4750.1·0.98787 is about 4692.4 Pa.
    EXPECT_NEAR(at5.VapPress, 4692.4, 0.05);
    // The numbers correspond to a default of 10000 J/mol for dissolution:
    // 1780·exp(−10000/8.314·(1/278.15 − 1/298.15))·0.98787 = 1315.66.
    EXPECT_NEAR(at5.WatSol_g, 1315.66, 0.005);
    EXPECT_EQ(at5.LogKow, 2.13f);  // ΔUow 0 by default
    EXPECT_EQ(at5.MeltPtC, benzene.MeltPtC);
    EXPECT_EQ(at5.MolMass, benzene.MolMass);

    // Twenty degrees colder doubles the half-life twice in water, soil and sediment, giving 4. Air
    // follows exp(6000/8.314·20/298.15²) = 1.176.
    const double factors[4] = {1.176, 4.000, 4.000, 4.000};
    for (std::size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(at5.HalfLifeH[c] / benzene.HalfLifeH[c], factors[c], 0.0005) << "compartment " << c;

    // Pressure times molar mass over solubility: 4692.4·78.11/1315.66 = 278.59. FR scales both
    // pressure and solubility and so cancels out.
    EXPECT_NEAR(Computed(at5).Chemical.HenryConst, 278.59, 0.005);
    EXPECT_NEAR(Computed(benzene).Chemical.HenryConst, 557.30, 0.005);
}

TEST(Temperature, DataTemperatureChangesNothingBitForBit) {
    // Energies far from zero and of both signs: with no temperature difference, none of them may
    // have an effect.
    const PhaseChangeEnergies given{55.0, -20.0, 12.0};
    for (const Chemical& chem : {Benzene(), Type2Chemical(), Type3Chemical()})
        for (auto rule : {HalfLifeTemperatureRule::Q10, HalfLifeTemperatureRule::REACH, HalfLifeTemperatureRule::None})
            for (const PhaseChangeEnergies& e : {PhaseChangeEnergies{}, given}) {
                const Chemical same = ChemicalAtTemperature(chem, e, chem.DataTempC, rule);
                EXPECT_TRUE(SameBits(same.VapPress, chem.VapPress));
                EXPECT_TRUE(SameBits(same.WatSol_g, chem.WatSol_g));
                EXPECT_TRUE(SameBits(same.LogKow, chem.LogKow));
                EXPECT_TRUE(SameBits(same.DataTempC, chem.DataTempC));
                for (std::size_t c = 0; c < 4; ++c) EXPECT_TRUE(SameBits(same.HalfLifeH[c], chem.HalfLifeH[c]));
                // The working itself comes back to the stored floats too.
                const TemperatureWorking w = ReexpressWorking(TemperatureInputsOf(chem), e, chem.DataTempC, rule);
                // Only the type 1 sample has a vapour pressure, solubility and LogKow to compare;
                // half-lives are compared for all three.
                if (chem.ChemType == 1) {
                    EXPECT_TRUE(SameBits(static_cast<float>(w.VapPress), chem.VapPress));
                    EXPECT_TRUE(SameBits(static_cast<float>(w.WatSol_g), chem.WatSol_g));
                    EXPECT_TRUE(SameBits(static_cast<float>(w.LogKow), chem.LogKow));
                }
                for (std::size_t c = 0; c < 4; ++c)
                    EXPECT_TRUE(SameBits(static_cast<float>(w.HalfLifeH[c]), chem.HalfLifeH[c]));
            }
}

TEST(Temperature, GivenEnergiesRoundTripInDouble) {
    // The energies have to be given for the way back to mirror the way out. A default enthalpy is
    // estimated from the vapour pressure of the data, and that differs between the two directions.
    const PhaseChangeEnergies given{42.0, 25.0, -30.0};
    for (double meltPt : {-20.0, 60.0, 150.0}) {  // liquid throughout, solid throughout, solid at both
        TemperatureInputs in0 = TemperatureInputsOf(Benzene());
        in0.MeltPtC = meltPt;
        for (double t1 : {-10.0, 12.0, 40.0}) {
            const TemperatureWorking w1 = ReexpressWorking(in0, given, t1, HalfLifeTemperatureRule::Q10);
            // The results at t1 become the data of a second chemical, which is then taken back to
            // the original temperature.
            TemperatureInputs in1 = in0;
            in1.DataTempC = t1;
            in1.VapPress = w1.VapPress;
            in1.WatSol_g = w1.WatSol_g;
            in1.LogKow = w1.LogKow;
            in1.HalfLifeH = w1.HalfLifeH;
            const TemperatureWorking back = ReexpressWorking(in1, given, in0.DataTempC, HalfLifeTemperatureRule::Q10);
            EXPECT_NEAR(back.VapPress / in0.VapPress, 1, 1E-12) << meltPt << " " << t1;
            EXPECT_NEAR(back.WatSol_g / in0.WatSol_g, 1, 1E-12);
            EXPECT_NEAR(back.LogKow, in0.LogKow, 1E-12);
            // Water, soil and sediment; the air rule linearises about the reference
            // temperature (ΔT/T0²), so it is not its own inverse.
            for (std::size_t c = 1; c < 4; ++c) EXPECT_NEAR(back.HalfLifeH[c] / in0.HalfLifeH[c], 1, 1E-12);
        }
    }
}

TEST(Temperature, LnVapourPressureIsLinearInInverseTemperature) {
    // A liquid (melting point far below), so the slope is −ΔHvap/R throughout;
    // the default ΔHvap comes from the one reference state.
    TemperatureInputs in = TemperatureInputsOf(Benzene());
    in.MeltPtC = -100;
    const double dHvap = 1000 * (70 - 3.82 * std::log(12700.0));
    // The list leaves out 25 °C, the data temperature, where the slope below would divide by zero.
    for (double t : {-30.0, -10.0, 0.0, 12.0, 37.0, 60.0}) {
        const TemperatureWorking w = ReexpressWorking(in, {}, t, HalfLifeTemperatureRule::None);
        const double slope = (std::log(w.VapPress) - std::log(12700.0)) / (1 / (t + 273.15) - 1 / 298.15);
        // The tolerance scales with the expected slope, which is about −4078 K.
        EXPECT_NEAR(slope, -dHvap / 8.314, 1E-8 * dHvap / 8.314) << t;
    }
}

TEST(Temperature, RateConstantsTenDegreesColder) {
    struct Case {
        HalfLifeTemperatureRule rule;
        double ratio;  // water, soil, sediment
        double airRatio;
    };
    // The air rate falls by exp(−0.0812), to about 0.922 of its value at 25 °C, while the other
    // compartments halve under Q10.
    const double airQ10 = std::exp(-6000 / 8.314 * 10 / (298.15 * 298.15));
    for (const Case& k :
         {Case{HalfLifeTemperatureRule::Q10, 0.5, airQ10}, Case{HalfLifeTemperatureRule::REACH, std::exp(-0.8), 1.0},
          Case{HalfLifeTemperatureRule::None, 1.0, 1.0}})
        for (const Chemical& chem : {Benzene(), Type3Chemical()}) {
            const Model warm = Computed(chem);
            const Model cold = Computed(ChemicalAtTemperature(chem, {}, 15, k.rule));
            for (std::size_t c = 1; c < 4; ++c) {
                const double r = static_cast<double>(cold.Chemical.RateConst[c]) / warm.Chemical.RateConst[c];
                if (k.rule == HalfLifeTemperatureRule::Q10)
                    EXPECT_EQ(r, 0.5) << c;  // exactly half: a power of two survives every rounding
                else
                    EXPECT_NEAR(r, k.ratio, 3E-7 * k.ratio) << c;
            }
            const double air = static_cast<double>(cold.Chemical.RateConst[0]) / warm.Chemical.RateConst[0];
            EXPECT_NEAR(air, k.airRatio, 3E-7);
        }
}

TEST(Temperature, NegligibleHalfLifeStays) {
    const Chemical at = ChemicalAtTemperature(Type2Chemical(), {}, -10, HalfLifeTemperatureRule::Q10);
    EXPECT_EQ(at.HalfLifeH[0], 1E+11f);
    // From 25 to −10 °C is 35 degrees, or 3.5 halvings of the rate: 100 h becomes about 1131.4 h.
    EXPECT_NEAR(at.HalfLifeH[1], 100 * std::exp2(3.5), 1E-4);
}

TEST(Temperature, TypesTwoAndThreeKeepTheirCoefficients) {
    const Chemical t2 = Type2Chemical();
    // With the rule None the half-lives are out of play, and only the coefficients and the data
    // temperature are looked at.
    const Chemical at2 = ChemicalAtTemperature(t2, {}, 5, HalfLifeTemperatureRule::None);
    EXPECT_EQ(at2.K_Soil_Water_Lkg, t2.K_Soil_Water_Lkg);
    EXPECT_EQ(at2.K_Fish_Water_Lkg, t2.K_Fish_Water_Lkg);
    const Chemical t3 = Type3Chemical();
    const Chemical at3 = ChemicalAtTemperature(t3, {}, 5, HalfLifeTemperatureRule::None);
    EXPECT_EQ(at3.K_Water_Air, t3.K_Water_Air);
    EXPECT_EQ(at3.K_Soil_Air, t3.K_Soil_Air);
    EXPECT_EQ(at3.DataTempC, 5.0f);
    // The air and water capacities follow the new temperature.
    const Model m = Computed(at3);
    // The air capacity is 1/(RT), here 1/(8.314·278.15) = 4.324E-4. Water is K_Water_Air times
    // that, hence the 0.5 below.
    EXPECT_NEAR(m.ZValues.Sub[0][0], 1 / (8.314 * 278.15), 1E-6 / (8.314 * 278.15));
    EXPECT_NEAR(m.ZValues.Sub[1][1], 0.5 / (8.314 * 278.15), 1E-6 * 0.5 / (8.314 * 278.15));
}

TEST(Temperature, MeltingBetweenTheTwoTemperatures) {
    // Melts at 15 °C. Data at 25 °C (liquid), environment at 5 °C (solid):
    // FR(278.15) = exp(6.79·(1 − 288.15/278.15)) = 0.783399.
    TemperatureInputs warm = TemperatureInputsOf(Benzene());
    warm.MeltPtC = 15;
    warm.VapPress = 100;
    warm.WatSol_g = 50;
    const TemperatureWorking cold = ReexpressWorking(warm, {}, 5, HalfLifeTemperatureRule::None);
    // Above the melting point the formula would exceed 1, exp(6.79·(1 − 288.15/298.15)) being
    // about 1.256, so FR must be held at 1.
    EXPECT_DOUBLE_EQ(cold.FR0, 1);
    EXPECT_NEAR(cold.FR, 0.7833992, 1E-7);
    EXPECT_NEAR(cold.dHvap, 52408.25, 0.01);
    // The liquid's pressure falls first, 100·exp(−52408.25/8.314·(1/278.15 − 1/298.15)) = 21.867
    // Pa, and FR then brings it to 17.130 Pa.
    EXPECT_NEAR(cold.VapPress, 17.130144, 1E-5);
    EXPECT_NEAR(cold.WatSol_g, 29.307338, 1E-5);

    // Data at 5 °C (solid), environment at 25 °C (liquid): the data are turned
    // into the sub-cooled liquid's first, PL0 = 10/0.783399 = 12.76488 Pa.
    TemperatureInputs solid = warm;
    solid.DataTempC = 5;
    solid.VapPress = 10;
    solid.WatSol_g = 20;
    const TemperatureWorking hot = ReexpressWorking(solid, {}, 25, HalfLifeTemperatureRule::None);
    EXPECT_NEAR(hot.FR0, 0.7833992, 1E-7);
    EXPECT_DOUBLE_EQ(hot.FR, 1);
    EXPECT_NEAR(hot.PL0, 12.764884, 1E-5);
    // The estimate uses the sub-cooled liquid's pressure, not the solid's 10 Pa: 1000·(70 −
    // 3.82·ln 12.76488) = 60271.6 J/mol.
    EXPECT_NEAR(hot.dHvap, 60271.61, 0.01);
    EXPECT_NEAR(hot.VapPress, 73.33294, 1E-4);
    // Solubility takes the same route: 20/0.783399 = 25.530 for the sub-cooled liquid, times
    // 1.3365 for the warming, gives 34.121.
    EXPECT_NEAR(hot.WatSol_g, 34.121148, 1E-5);
}

TEST(Temperature, DefaultEnthalpyOfVaporisationAsTheChemicalScreensShowIt) {
    // Benzene, liquid at 25 °C: 1000·(70 − 3.82·ln 12700) = 33903.455 J/mol.
    // Naphthalene, solid at 25 °C (melts at 80.5 °C): FR = exp(6.79·(1 −
    // 353.65/298.15)) = 0.282541, PL0 = 10.4/FR = 36.8088 Pa, 56226.03 J/mol.
    struct Case {
        double vapPress, meltPtC, dataTempC;
        std::optional<double> expected;
    };
    // The estimate takes the logarithm of the pressure, so zero and negative pressures have no
    // result, and neither does −273.15 °C, which is 0 K.
    const Case cases[] = {
        {12700, 5.5, 25, 33903.455}, {10.4, 80.5, 25, 56226.03},
        {0, 5.5, 25, std::nullopt},                                        // no vapour pressure to estimate from
        {-3, 5.5, 25, std::nullopt}, {12700, 5.5, -273.15, std::nullopt},  // no temperature
    };
    for (const Case& c : cases) {
        const std::optional<double> got = DefaultDHvapOf(c.vapPress, c.meltPtC, c.dataTempC);
        // Stops here if only one side has a value, so the dereferences below are reached with both
        // present.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.vapPress << " Pa at " << c.dataTempC << " °C";
        if (got) {
            EXPECT_NEAR(*got, *c.expected, 0.01) << c.vapPress << " Pa";
        }
    }
}

TEST(Temperature, NoteOnlyWhenTheTemperaturesDiffer) {
    EXPECT_EQ(TemperatureNote(12, 25), "Properties at 12 \u00B0C (data at 25 \u00B0C)");
    EXPECT_EQ(TemperatureNote(-10.5f, 20), "Properties at -10.5 \u00B0C (data at 20 \u00B0C)");
    EXPECT_EQ(TemperatureNote(25, 25), "");
}

TEST(Temperature, TheEnvironmentFileKeepsTheTemperatureAndTheRule) {
    EnvironmentInputs in = StandardEnvironmentInputs();
    in.EnvName = "Arctic";
    in.Temperature_C = -10;
    in.HalfLifeRule = HalfLifeTemperatureRule::REACH;
    const EnvironmentFileResult back = ParseEnvironmentCsv(EnvironmentCsvText(in));
    ASSERT_TRUE(back.ok) << back.error;
    // The temperature is optional; comparing it with a plain float also fails if it is absent.
    EXPECT_EQ(back.inputs.Temperature_C, -10.0f);
    EXPECT_EQ(back.inputs.HalfLifeRule, HalfLifeTemperatureRule::REACH);
    // Left out: no temperature and Q10.
    const EnvironmentFileResult plain = ParseEnvironmentCsv("Parameter,Value\nEnvName,Plain\n");
    ASSERT_TRUE(plain.ok) << plain.error;
    EXPECT_FALSE(plain.inputs.Temperature_C);
    EXPECT_EQ(plain.inputs.HalfLifeRule, HalfLifeTemperatureRule::Q10);
    // An unknown rule name and a temperature of 150 °C make the whole file fail instead of falling
    // back to the defaults.
    EXPECT_FALSE(ParseEnvironmentCsv("Parameter,Value\nEnvName,X\nHalfLifeTemperatureRule,q20\n").ok);
    EXPECT_FALSE(ParseEnvironmentCsv("Parameter,Value\nEnvName,X\nTemperature_C,150\n").ok);
}

TEST(Temperature, RuleNames) {
    for (auto rule : {HalfLifeTemperatureRule::Q10, HalfLifeTemperatureRule::REACH, HalfLifeTemperatureRule::None})
        EXPECT_EQ(HalfLifeTemperatureRuleFromName(HalfLifeTemperatureRuleName(rule)), rule);
    // Rule names are matched with their case here, unlike parameter names.
    EXPECT_FALSE(HalfLifeTemperatureRuleFromName("q10"));
    EXPECT_FALSE(HalfLifeTemperatureRuleFromName(""));
}

}  // namespace
}  // namespace quarn
