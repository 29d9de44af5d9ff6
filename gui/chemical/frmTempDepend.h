// The temperature dependence of a type 1 chemical, opened from the chemical
// screens' "Temperature Dependence…" button: its enthalpy of vaporisation,
// enthalpy of dissolution and internal energy of octanol-water transfer, in
// kJ/mol. They matter only in an environment with a temperature of its own.
// An empty box means the default, which the box shows greyed.
//
// The dialog stores nothing: OK hands the checked values back to the screen
// that opened it, which keeps them with its other unsaved values until its
// own OK or Save; Cancel hands back nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "core/rules/EnergyRules.h"
#include "gui/widgets/AppState.h"

class QLineEdit;

namespace quarn {

class TitleBand;

// What the default enthalpy of vaporisation is estimated from: the texts of
// the screen's vapour pressure, melting point and data temperature boxes.
struct VaporisationInputTexts {
    QString vapourPressure;
    QString meltingPoint;
    QString dataTemp;
};

class frmTempDepend : public QDialog {
    Q_OBJECT
public:
    frmTempDepend(AppState& state, const EnergyValues& energies, const VaporisationInputTexts& inputs,
                  QWidget* parent = nullptr);

    // The values accepted by OK (empty where the default holds).
    const EnergyValues& Energies() const { return energies_; }

    // "default 33.9" for the enthalpy of vaporisation estimated from these
    // texts, or a description when they give no estimate.
    static QString DefaultVaporisationText(const VaporisationInputTexts& inputs);

private:
    void cmdOK_Click();

    AppState& state_;
    EnergyValues energies_;
    TitleBand* lblTitle_ = nullptr;
    std::array<QLineEdit*, 3> boxes_{};
};

}  // namespace quarn
