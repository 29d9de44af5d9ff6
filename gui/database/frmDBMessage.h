// The database message dialog: the chemical on the chemical properties screen
// is stored under its name, but with other values. For a Save the user
// chooses between overwriting the stored chemical and saving under a new
// name; for a Delete between deleting the stored chemical and dropping it
// from this simulation only.
//
// The pending action comes in Session.DbAction ("SAVE" or "DELETE"). OK
// turns it into "CHANGE", "RENAME", "DELETE_DB" or "DELETE_SIM" (with
// Session.NewChemName for a rename) and closes with QDialog::Accepted; the
// chemical properties screen then shows the confirmation dialog. Cancel
// clears both and closes with QDialog::Rejected. Made per opening.
#pragma once

#include <QDialog>
#include <array>

#include "core/store/ChemicalStore.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ChemicalScreen.h"

class QEvent;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quarn {

class TitleBand;

class frmDBMessage : public QDialog {
    Q_OBJECT
public:
    // chemProp gets its title band back on Cancel; it is also the parent
    // unless another is given.
    frmDBMessage(AppState& state, ChemicalScreen* chemProp, QWidget* parent = nullptr);

public slots:
    // Esc runs the Cancel logic.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void cmdDBOK_Click();
    void cmdDBMessCanc_Click();
    void cmdDBOpHelp_Click();

private:
    void BuildUi();
    void Open();
    QString NewName() const;
    // Sets Found; a store that could not be searched (locked, unreadable)
    // leaves Found false and says why in the status.
    StoreStatus SearchDB();
    void CheckNewName();

    AppState& state_;
    ChemicalScreen* chemProp_;

    TitleBand* lblTitle_ = nullptr;
    QLabel* Image1_ = nullptr;
    QLabel* lblClarify_ = nullptr;
    QGroupBox* FrameSave_ = nullptr;
    std::array<QRadioButton*, 2> optSave_{};
    QLineEdit* txtNewNm_ = nullptr;
    QGroupBox* FrameDelete_ = nullptr;
    std::array<QRadioButton*, 2> optDelete_{};
    QPushButton* cmdDBOK_ = nullptr;
    QPushButton* cmdDBMessCanc_ = nullptr;
    QPushButton* cmdDBOpHelp_ = nullptr;

    // Whether the last SearchDB found the new name in the store.
    bool Found = false;
};

}  // namespace quarn
