// The new chemical screen: a chemical that is not stored, typed in from
// scratch. OK checks every box of the chosen type, copies the values into the
// chemical properties screen and reminds the user that only Save puts the
// chemical into the database; the screen itself never touches the store nor
// the model's chemical.
//
// Made afresh for every opening (empty boxes, Type 1) and destroyed after.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "core/rules/EnergyRules.h"
#include "gui/widgets/AppState.h"

class QCheckBox;
class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class TitleBand;
class frmChemProp;

class frmNewChem : public QDialog {
    Q_OBJECT
public:
    // chemProp receives the values on OK and its title band and focus on
    // Cancel; it is also the parent unless another is given.
    frmNewChem(AppState& state, frmChemProp* chemProp, QWidget* parent = nullptr);

public slots:
    // Esc runs the Cancel logic.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdTempDepend_Click();

private:
    void BuildUi();
    QLineEdit* NewBox(const QString& name, const QString& accessible);
    void TypeChosen(int type);
    void NegligibleChanged(int i, bool ticked);
    void HalfLifeLeft(int i);
    int SelectedType() const;

    AppState& state_;
    frmChemProp* chemProp_;

    TitleBand* lblTitle_ = nullptr;
    QLineEdit* txtNC1chemname_ = nullptr;
    std::array<QRadioButton*, 3> optchemtype_{};
    QLineEdit* txtL2molmass_ = nullptr;
    QLabel* lbl2DataTemp_ = nullptr;
    QLineEdit* txtL2DataTemp_ = nullptr;
    std::array<QLineEdit*, 4> txt1HL_{};
    std::array<QCheckBox*, 4> chk1HL_{};

    QGroupBox* Frame1Props_ = nullptr;
    QLabel* lbl1WatSol_ = nullptr;
    QLineEdit* txtWatSol_g_ = nullptr;
    QLineEdit* txtVapPress_ = nullptr;
    QLineEdit* txtLogKow_ = nullptr;
    QLabel* lbl1meltpt_ = nullptr;
    QLineEdit* txtMeltPtC_ = nullptr;

    QGroupBox* Frame2Props_ = nullptr;
    std::array<QLineEdit*, 6> txt2PartCoeff_{};
    QLabel* lbl2Note_ = nullptr;

    QGroupBox* Frame3Props_ = nullptr;
    std::array<QLineEdit*, 6> txt3PartCoeff_{};
    QLabel* lbl3Note_ = nullptr;

    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
    // Type 1 only: the energies of the chemical's temperature dependence,
    // kept here until OK hands them over with the other values.
    QPushButton* cmdTempDepend_ = nullptr;
    EnergyValues energies_{};

    // The half-life texts a cleared Negligible tick gives back: what each box
    // held when the focus last left it.
    std::array<QString, 4> PreviousHalfLifeText;
};

}  // namespace quarn
