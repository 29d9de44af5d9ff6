#include "gui/analysis/ScreeningReferences.h"

#include <optional>

#include "core/environment/Temperature.h"
#include "core/rules/EnergyRules.h"
#include "core/screening/ScreenChemical.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/ChemicalStore.h"
#include "gui/widgets/ScreenParts.h"

namespace quarn {
namespace {

// The row as the texts its boxes would show on the chemical properties
// screen, in the columns' order (name, type, molar mass, temperature, type 1,
// type 2, type 3, half-lives).
ChemicalTexts TextsOf(const ChemicalRecord& row) {
    auto text = [&](std::size_t column) {
        const std::string_view name = kChemicalColumns[column];
        return row.text(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()))).toStdString();
    };
    ChemicalTexts t;
    t.name = row.ChemName.toStdString();
    t.molMass = text(2);
    t.dataTemp = text(3);
    t.waterSolubility = text(4);
    t.vapourPressure = text(5);
    t.logKow = text(6);
    t.meltingPoint = text(7);
    for (std::size_t i = 0; i < 6; ++i) {
        t.type2Coeff[i] = text(8 + i);
        t.type3Coeff[i] = text(14 + i);
    }
    for (std::size_t i = 0; i < 4; ++i) t.halfLives[i] = text(20 + i);
    return t;
}

// The energies stored with a row of type 1, as the main window takes them
// for a chemical found in the database; none when they fail their checks.
EnergyValues EnergiesOfRow(const ChemicalRecord& row, int type) {
    EnergyValues energies = {};
    if (type != 1) return energies;
    for (std::size_t i = 0; i < kEnergyColumns.size(); ++i) energies[i] = row.value(ColumnName(kEnergyColumns[i]));
    if (CheckEnergyValues(energies, 1).failed) energies = {};
    return energies;
}

}  // namespace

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

References ComputeReferences(const QString& databasePath, const EnvironmentInputs& environment) {
    References out;
    const ChemicalStore store(databasePath);
    for (const ReferenceChemical& chemical : ReferenceChemicals()) {
        const QString name = QString::fromUtf8(chemical.name);
        std::optional<ChemicalRecord> row;
        const StoreStatus status = store.FindByName(name, row);
        if (!status.ok) {
            // The database cannot be read: every reference is missing alike.
            out.storeProblem = status.reason;
            out.missing.append(name);
            continue;
        }
        if (!row) {
            out.missing.append(name);
            continue;
        }
        // At the environment's temperature, as the chemical itself is computed.
        const std::string type = row->text(QStringLiteral("ChemType")).toStdString();
        const ChemicalScreening screened =
            ScreenChemicalTexts(TextsOf(*row), type, environment,
                                ReexpressionIn(EnergiesOf(EnergiesOfRow(*row, ChemicalTypeOf(type))), environment));
        if (!screened.ok) {
            out.failed.append(name + QStringLiteral(": ") + QString::fromStdString(screened.problem));
            continue;
        }
        out.points.push_back({row->ChemName, QString::fromUtf8(chemical.label), screened.result});
    }
    return out;
}

}  // namespace quarn
