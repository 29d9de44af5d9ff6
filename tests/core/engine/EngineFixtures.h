// Chemicals used across the engine tests, set up as the screens would accept them.
#pragma once

#include <string>
#include <vector>

#include "core/engine/Engine.h"

namespace quarn::test {

struct ChemicalCase {
    std::string label;
    Chemical chem;      // input fields only
    Vec4 emissionsKgH;  // Level III emissions
};

// A model with the standard environment set up at the chemical's data
// temperature, the fixed Level I/II amounts and the given Level III emissions.
Model PreparedModel(const Chemical& chem, const Vec4& emissionsKgH = {1000, 1000, 1000, 0});

// PreparedModel computed; a fault fails the calling test.
Model ComputedModel(const Chemical& chem);

Chemical Type1(float molMass, float tempC, float watSol, float vapPress, float logKow, float meltPt, Vec4 halfLives);
Chemical Type2(float molMass, float tempC, float kaw, float kdSoil, float kdSed, float kdSus, float kFish,
               float kAerosol, Vec4 halfLives);
Chemical Type3(float molMass, float tempC, float kwa, float ksa, float ksed, float ksus, float kfish, float kaer,
               Vec4 halfLives);

// Benzene-like liquid, a solid PAH, an involatile type 2, a type 3, and
// emissions into one compartment only.
const std::vector<ChemicalCase>& ChemicalTable();

}  // namespace quarn::test
