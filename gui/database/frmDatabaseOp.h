// The database confirmation dialog: shows the chemical a database action
// concerns and what the action will do; its button carries the action out on
// the chemical store and refreshes the chemical properties screen.
//
// Session.DbAction names the action:
//   "ADD", "RENAME"  the screen's values are added under the screen's name or
//                    under Session.NewChemName
//   "CHANGE"         the stored chemical of that name takes the screen's values
//   "DELETE_DB"      the stored chemical is deleted (its stored values show)
//   "DELETE_SIM"     nothing is stored; the screen moves to the first stored
//                    chemical
// OK and Cancel clear Session.DbAction and Session.NewChemName. A write the
// store refuses is told to the user in plain words; the screen then keeps the
// values typed, and its list shows what the file holds. Made per opening.
#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "core/store/ChemicalRecord.h"
#include "core/store/ChemicalStore.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ChemicalScreen.h"

class QEvent;
class QGroupBox;
class QLabel;
class QPushButton;
class QShowEvent;

namespace quarn {

class TitleBand;

class frmDatabaseOp : public QDialog {
    Q_OBJECT
public:
    // chemProp is the screen the values come from and the refresh goes to; it
    // is also the parent unless another is given.
    frmDatabaseOp(AppState& state, ChemicalScreen* chemProp, QWidget* parent = nullptr);

public slots:
    // Esc runs the Cancel logic.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void cmdDB_OK_Click();
    void cmdDB_Canc_Click();
    void cmdDB_Help_Click();

private:
    // The value labels of one type's frame, in the store's column order.
    struct ValueFrame {
        QGroupBox* frame = nullptr;
        QLabel* dataTempCaption = nullptr;
        std::array<QLabel*, 8> values{};  // molar mass, data temperature, then the type's own six (type 1: four)
        std::array<QLabel*, 4> halfLives{};
    };

    void BuildUi();
    QGroupBox* BuildFrame(int type, ValueFrame& f);
    void Setup();
    void SetRunTimeCaptions();
    void ShowValueFrame(int type);
    void SetFrames();
    void SetFramesDB();
    bool BuildRecord(ChemicalRecord& record, QString& badColumn) const;
    StoreStatus UpdateChemProp(bool wrote);

    AppState& state_;
    ChemicalScreen* chemProp_;

    TitleBand* lblDatabaseChange_ = nullptr;
    QLabel* Image1_ = nullptr;
    QLabel* lblNoteAdd_ = nullptr;
    QLabel* lblNoteCheck_ = nullptr;
    QLabel* lblchemname_ = nullptr;
    QLabel* lblchemtype_ = nullptr;
    QLabel* lblWatSol_ = nullptr;
    QLabel* lblMeltPt_ = nullptr;
    std::array<ValueFrame, 3> frames_{};  // types 1, 2, 3
    QPushButton* cmdDB_OK_ = nullptr;
    QPushButton* cmdDB_Canc_ = nullptr;
    QPushButton* cmdDB_Help_ = nullptr;

    // Setup runs again whenever the dialog becomes active again; not while it
    // is closing.
    bool closing_ = false;
};

}  // namespace quarn
