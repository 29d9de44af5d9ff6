// The state one run of the desktop program shares between its screens: the
// model records, the session record, the validation catalogue and the unit
// symbols. The application owns one AppState and hands it by reference to
// every screen it builds; a test builds its own.
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "core/engine/EnvironmentInputs.h"
#include "core/engine/Model.h"
#include "core/rules/EnergyRules.h"
#include "core/rules/Validation.h"
#include "core/store/ChemicalStore.h"

namespace quarn {

class EnvironmentCatalog;

// One-character unit symbols, used in every unit label.
struct UnitSymbols {
    QString Degree;   // °
    QString Squared;  // ²
    QString Cubed;    // ³
    QString Micro;    // µ
};

// The backup copies that Cancel restores on the chemical properties and
// emissions screens. Numbers are single precision, as the screens read them.
struct ChemBackup {
    QString ChemName;
    float ChemType = 0;
    float MolMass = 0;
    float DataTempC = 0;
    std::array<float, 4> HalfLives{};
    std::array<bool, 4> Negligible{};
    // Type 1.
    float HenryConst = 0;
    float WatSol = 0;
    float VapPress = 0;
    float LogKow = 0;
    float MeltPtC = 0;
    EnergyValues Energies{};  // kJ/mol, as given (empty: the default)
    // Types 2 and 3, in box order.
    std::array<float, 6> Type2{};
    std::array<float, 6> Type3{};
    // The four Level III emission rates of the emissions screen, kg/h.
    std::array<float, 4> Emissions{};
};

struct Session {
    QString SimID;
    QString Comments;
    QString DatabasePath;
    // The shipped database of an installed program, read because the user's
    // own copy could not be made: never written.
    bool DatabaseReadOnly = false;
    // How long a store operation waits for another program's lock (ms); tests
    // shorten it.
    int DatabaseWaitMs = ChemicalStore::kDefaultBusyTimeoutMs;
    QString DbAction;     // pending database action: "", "ADD", "SAVE", "DELETE", ...
    QString NewChemName;  // new name typed for a rename
    QString HelpTopic;    // key of the help topic on show
    bool TakeBackup = false;
    bool RestoreBackup = false;
    quarn::ChemBackup ChemBackup;
};

struct AppState {
    Model model;
    quarn::Session Session;
    quarn::Validation Validation;
    quarn::UnitSymbols UnitSymbols;
    QString ProgramDir;  // the folder of the executable; data folders lie below it
    // Print Simulation writes each document as a PDF file when no printer is
    // installed, or always when PrintToPdf is set. The files go to PdfFolder,
    // or to the user's documents folder when it is empty. Tests set both, so
    // they never print on a real printer or write into the user's home.
    QString PdfFolder;
    bool PrintToPdf = false;
    // The environment chosen on the environmental properties screen; the
    // model is set up from it there.
    EnvironmentInputs EnvironmentInUse = StandardEnvironmentInputs();
    // The temperature-dependence energies of the chemical as stored (kJ/mol),
    // set when the chemical properties screen is accepted.
    EnergyValues ChemicalEnergies{};
    // The chemical as the user gave it, when the last Compute re-expressed it
    // at the environment's temperature (model.Chemical then holds the
    // re-expression); empty when the model computes with it as given.
    std::optional<Chemical> ChemicalAsGiven;
    // The environments to choose from; built from the session's database
    // when first asked for (SessionEnvironments), or set by a test.
    std::shared_ptr<EnvironmentCatalog> Environments;
    // Where the last choice of environment is remembered: an INI file, or the
    // program's own settings when empty. Tests set a file of their own.
    QString SettingsFile;
};

}  // namespace quarn
