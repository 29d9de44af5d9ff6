// Benzene as the published data give it at 25 °C, computed in the standard
// environment at 5 °C as every front end computes it: re-expressed first,
// the environment set up at the new temperature, then Levels I to III.
#pragma once

#include <gtest/gtest.h>

#include "core/engine/Engine.h"
#include "core/engine/EnvironmentInputs.h"
#include "core/environment/Temperature.h"

namespace quarn {

struct ComputedInTheCold {
    Model model;     // with the chemical as the model used it
    Chemical given;  // as stored, at its data temperature
};

inline ComputedInTheCold BenzeneAtFiveDegrees() {
    Chemical benzene;
    benzene.ChemName = "Benzene";
    benzene.ChemType = 1;
    benzene.MolMass = 78.11f;
    benzene.DataTempC = 25;
    benzene.DataTempK = 298.15f;
    benzene.WatSol_g = 1780;
    benzene.VapPress = 12700;
    benzene.LogKow = 2.13f;
    benzene.MeltPtC = 5.5f;
    benzene.HalfLifeH = {170, 550, 1700, 5500};

    EnvironmentInputs cold = StandardEnvironmentInputs();
    cold.Temperature_C = 5;
    cold.HalfLifeRule = HalfLifeTemperatureRule::Q10;
    EnvironmentChemical chemical = ChemicalForEnvironment(benzene, {}, cold);
    EXPECT_TRUE(chemical.asGiven.has_value());

    ComputedInTheCold out;
    out.given = benzene;
    out.model.Chemical = chemical.used;
    EXPECT_TRUE(SetEnvironment(out.model, cold).ok);
    out.model.Emissions.AmountL1Kg = 100000;
    out.model.Emissions.RateL2KgH = 1000;
    out.model.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    EXPECT_TRUE(ComputeModel(out.model).ok);
    return out;
}

}  // namespace quarn
