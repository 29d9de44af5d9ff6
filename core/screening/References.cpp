/*
 * Screens a fixed list of chemicals in one environment. Each name is looked up through the
 * caller's function, and the row found is split into box texts, type and energies for
 * ScreenChemicalTexts. A chemical ends up in just one of three lists: missing, failed or points.
 */
#include "core/screening/References.h"

#include "core/environment/Temperature.h"
#include "core/rules/EnergyRules.h"
#include "core/rules/FieldRules.h"

namespace quarn {

// The first string is the lookup key and the second the label of the point, so changing a name
// changes which row is found. The list is built on the first call and the returned reference stays
// valid afterwards.
const std::vector<ReferenceChemical>& ReferenceChemicals() {
    static const std::vector<ReferenceChemical> chemicals = {
        {"PCB 28 (2,4,4'-trichlorobiphenyl)", "PCB 28"},
        {"PCB 101 (2,2',4,5,5'-pentachlorobiphenyl)", "PCB 101"},
        {"PCB 153 (2,2',4,4',5,5'-hexachlorobiphenyl)", "PCB 153"},
        {"Hexachlorobenzene", "HCB"},
        {"Lindane (gamma-HCH)", "Lindane"},
        {"Carbon tetrachloride", "CCl4"},
        {"Benzene", "Benzene"},
        {"Toluene", "Toluene"},
        {"Phenol", "Phenol"},
    };
    return chemicals;
}

// Cell 1, the type, is skipped because ScreenReferences passes it separately.
ChemicalTexts TextsOfCells(const ChemicalCells& cells) {
    ChemicalTexts t;
    t.name = cells[0];
    t.molMass = cells[2];
    t.dataTemp = cells[3];
    t.waterSolubility = cells[4];
    t.vapourPressure = cells[5];
    t.logKow = cells[6];
    t.meltingPoint = cells[7];
    // Type 2 fills from cells 8 to 13 and type 3 from 14 to 19; i = 5 reads 13 and 19.
    for (std::size_t i = 0; i < 6; ++i) {
        t.type2Coeff[i] = cells[8 + i];
        t.type3Coeff[i] = cells[14 + i];
    }
    for (std::size_t i = 0; i < 4; ++i) t.halfLives[i] = cells[20 + i];
    return t;
}

namespace {

// The energies stored with a row of type 1, as a chemical found among the
// user's is taken; the defaults when they fail their checks.
EnergyValues EnergiesOfCells(const ChemicalCells& cells, int type) {
    EnergyValues values = {};
    // A type text such as "2.5" arrives as 0 and keeps the defaults too.
    if (type != 1) return values;
    std::array<std::string, kEnergyColumns.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = cells[kRequiredChemicalColumns + i];
    // Drops anything the check wrote before failing, so stored and default energies never mix.
    if (CheckEnergyTexts(texts, type, values).failed) values = {};
    return values;
}

}  // namespace

ReferenceScreening ScreenReferences(const FindChemicalRow& find, const EnvironmentInputs& environment) {
    ReferenceScreening out;
    for (const ReferenceChemical& chemical : ReferenceChemicals()) {
        const std::optional<ChemicalCells> row = find(chemical.name);
        if (!row) {
            out.missing.emplace_back(chemical.name);
            continue;
        }
        // At the environment's temperature, as the chemical itself is computed.
        const ChemicalScreening screened = ScreenChemicalTexts(
            TextsOfCells(*row), (*row)[1], environment,
            ReexpressionIn(EnergiesOf(EnergiesOfCells(*row, ChemicalTypeOf((*row)[1]))), environment));
        if (!screened.ok) {
            out.failed.push_back(std::string(chemical.name) + ": " + screened.problem);
            continue;
        }
        out.points.push_back({(*row)[0], chemical.label, screened.result});
    }
    return out;
}

}  // namespace quarn
