// Chemicals computed in the Standard environment with the usual emissions,
// for the tests of the analysis windows, which start from a computed model.
#pragma once

#include <QtTest>
#include <string>

#include "core/engine/Engine.h"
#include "gui/widgets/AppState.h"

namespace quarn {

// Benzene as the published data give it at 25 °C.
inline void ComputeBenzene(AppState& state, const std::string& name = "Benzene") {
    Model& m = state.model;
    m.Chemical = Chemical{};
    m.Chemical.ChemName = name;
    m.Chemical.ChemType = 1;
    m.Chemical.MolMass = 78.11f;
    m.Chemical.DataTempC = 25;
    m.Chemical.DataTempK = 298.15f;
    m.Chemical.WatSol_g = 1780;
    m.Chemical.VapPress = 12700;
    m.Chemical.LogKow = 2.13f;
    m.Chemical.MeltPtC = 5.5f;
    m.Chemical.HalfLifeH = {170, 170, 550, 1700};
    SetStandardEnvironment(m);
    m.Emissions.AmountL1Kg = 100000;
    m.Emissions.RateL2KgH = 1000;
    m.Emissions.RateL3KgH = {1000, 1000, 1000, 0};
    QVERIFY(ComputeModel(m).ok);
}

}  // namespace quarn
