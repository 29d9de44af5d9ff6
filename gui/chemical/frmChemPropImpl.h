// The inside of the chemical properties screen, shared by the files that
// make it up: frmChemProp.cpp (the screen and its handlers),
// frmChemPropDatabase.cpp (Save, Delete and the store) and
// frmChemPropValues.cpp (values between the boxes, the stored rows, the
// chemical record and the backup). Not for use outside the screen.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/rules/EnergyRules.h"
#include "core/rules/FieldRules.h"
#include "core/store/ChemicalColumns.h"
#include "core/store/ChemicalRecord.h"
#include "core/store/ChemicalStore.h"
#include "core/text/FormatNumber.h"
#include "gui/chemical/frmChemProp.h"
#include "gui/chemical/frmNewChem.h"
#include "gui/chemical/frmTempDepend.h"
#include "gui/database/frmDBMessage.h"
#include "gui/database/frmDatabaseOp.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"

namespace quarn {

namespace chemprop_detail {

// The bounds the live Henry's law constant accepts for each of its three
// inputs. The OK check bounds the water solubility more tightly (1E-11).
constexpr float kHenryLow = 1E-12f;
constexpr float kHenryHigh = 1E+12f;

// A double narrowed to single precision; magnitudes beyond the float range
// become infinities of their sign instead of an undefined conversion.
inline float ToSingle(double x) {
    if (std::isnan(x)) return std::numeric_limits<float>::quiet_NaN();
    if (x > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (x < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(x);
}

// The number a text begins with (0 when none), in single precision: how the
// screen reads a box that has not been checked.
inline float LeadingSingle(const QString& text) { return ToSingle(LeadingNumber(text.toStdString())); }

// H = vapour pressure / (water solubility / molar mass), Pa·m³/mol, worked
// in double precision and kept in single.
inline float HenryConstant(float molMass, float solubility, float pressure) {
    return ToSingle(static_cast<double>(pressure) / (static_cast<double>(solubility) / static_cast<double>(molMass)));
}

// The temperature-dependence energies stored with a row (kJ/mol); a type 2 or
// 3 chemical has none.
inline EnergyValues StoredEnergies(const ChemicalRecord& row) {
    EnergyValues values{};
    if (row.type() != 1) return values;
    for (std::size_t i = 0; i < kEnergyColumns.size(); ++i) values[i] = row.value(ColumnName(kEnergyColumns[i]));
    return values;
}

}  // namespace chemprop_detail

using namespace chemprop_detail;

struct frmChemProp::Impl {
    frmChemProp* q;
    AppState& state;

    TitleBand* lblTitle = nullptr;
    QComboBox* cboChemName = nullptr;
    QLabel* lblChemType = nullptr;
    QLineEdit* txtMolMass = nullptr;
    QLabel* lblTemperature = nullptr;
    QLineEdit* txtDataTempC = nullptr;
    std::array<QLineEdit*, 4> txtHLh{};
    std::array<QCheckBox*, 4> chkHL{};

    QGroupBox* FrameType1 = nullptr;
    QLabel* lblHenry = nullptr;
    QLabel* lblHenryconst = nullptr;
    QLabel* lblWatSol = nullptr;
    QLineEdit* txtwatsol = nullptr;
    QLineEdit* txtVapPress = nullptr;
    QLineEdit* txtLogKow = nullptr;
    QLabel* lblMeltPt = nullptr;
    QLineEdit* txtMeltPtC = nullptr;

    QGroupBox* FrameType2 = nullptr;
    std::array<QLineEdit*, 6> txt2PartCoeff{};
    QLabel* lblL2Note = nullptr;

    QGroupBox* FrameType3 = nullptr;
    std::array<QLineEdit*, 6> txt3PartCoeff{};
    QLabel* lblL3Note = nullptr;

    QGroupBox* FrameDbOps = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdNewChem = nullptr;
    // Type 1 only: the energies of the chemical's temperature dependence.
    QPushButton* cmdTempDepend = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The chemical's temperature-dependence energies (kJ/mol; empty: the
    // default), as loaded or as last accepted in their dialog. Like the
    // boxes, they are the screen's values: OK copies them, Save stores them,
    // Cancel returns to the backup's.
    EnergyValues energies{};
    // Half-life texts a cleared Negligible tick gives back.
    std::array<QString, 4> PreviousHalfLifeText;
    // The row of the last search: the chemical the screen was filled from,
    // or the one Save and Delete found under the screen's name.
    std::optional<ChemicalRecord> row;
    // Results of the last Search_DB and CompareFields.
    bool Found = false;
    bool Identical = false;
    // A store that cannot be read is reported once; after that the screen
    // simply works with typed values.
    bool storeFaultTold = false;
    bool centred = false;

    Impl(frmChemProp* owner, AppState& s) : q(owner), state(s) {}

    void BuildUi();
    QLineEdit* NewBox(const QString& name, const QString& accessible);

    void Open();
    void ReportStoreFault(const StoreStatus& status);
    void FillNameList();
    void SetFormValues();
    void SetType1Labels();
    void ShowFrame(int type);
    void EqualiseTypeFrames();
    int ShownFrame() const;
    QString HenryText() const;
    bool CalcHenry();
    void RecordPreviousValues();
    void NegligibleChanged(int i, bool ticked);
    void NameChosen();
    void NameTyped();
    QString ChemicalName() const;
    EnergyValues ShownEnergies() const;
    ChemicalTexts ReadTexts() const;
    bool RunOkChecks(int& type);
    void AssignVar(int type);
    void TakeBackup();
    void RestoreBackup();
    StoreStatus Search_DB();
    bool SearchFailed(const StoreStatus& status, const QString& notDone);
    void CompareFields();
    void ShowDatabaseMessage();
    void ShowConfirmation();
    void WriteNameBox(const QString& name);
};

}  // namespace quarn
