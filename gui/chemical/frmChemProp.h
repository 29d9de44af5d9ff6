// The chemical properties screen: pick a stored chemical or type its values,
// see the Henry's law constant while typing, and accept (OK) or cancel.
//
// The main window keeps one instance from its first opening until New
// Simulation and shows it with exec(): OK hides it with QDialog::Accepted
// after the checks passed and the values were copied into the model; Cancel
// hides it with QDialog::Rejected after restoring the backup.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>

#include "gui/widgets/AppState.h"
#include "core/store/ChemicalRecord.h"

class QEvent;
class QShowEvent;

namespace quarn {

// A chemical as the screen's boxes hold it: texts, exactly as typed or
// written. The new chemical screen hands its values over in this form, and
// the database confirmation reads the screen's values in it.
struct ChemicalScreenTexts {
    QString name;
    QString type;  // "1", "2" or "3"; the type label's text
    QString molMass;
    QString dataTemp;
    std::array<QString, 4> halfLives;  // air, water, soil, sediment
    std::array<bool, 4> negligible{};  // the Negligible ticks
    // Type 1.
    QString waterSolubility;
    QString vapourPressure;
    QString logKow;
    QString meltingPoint;
    // Types 2 and 3, in box order.
    std::array<QString, 6> type2Coeff;
    std::array<QString, 6> type3Coeff;
};

class frmChemProp : public QDialog {
    Q_OBJECT
public:
    explicit frmChemProp(AppState& state, QWidget* parent = nullptr);
    ~frmChemProp() override;

    // Takes or restores Session.ChemBackup according to Session.TakeBackup and
    // Session.RestoreBackup. The main window takes the backup before it shows
    // the screen again after an accepted step.
    void SyncChemBackup();

    // What the dialogs opened from this screen read and write.

    // The screen's values as the boxes hold them; the type is the type
    // label's text.
    ChemicalScreenTexts ScreenTexts() const;
    // The type label read as a whole number (0 when it names none).
    int ScreenType() const;
    // The row the last store search found (none when it found nothing).
    const std::optional<ChemicalRecord>& SearchedRow() const;

    // The new chemical screen's OK: name, type, molar mass, data
    // temperature, half-lives and their ticks, then the frame of the type
    // with its boxes and, for type 1, the Henry's law constant in the
    // display format. The list of names, the backup and the model stay.
    void ApplyNewChemical(const ChemicalScreenTexts& values);
    // After a database action: the list of stored names in storage order;
    // the name box keeps its text.
    void ReplaceNameList(const QStringList& names);
    // After a database action: the screen shows this stored row, the Henry's
    // law constant of a type 1 chemical in scientific notation.
    void ShowStoredChemical(const ChemicalRecord& row);

    // A child dialog closed: the title band takes its own colour again.
    void RestoreTitleBand();
    void FocusOKButton();

public slots:
    // Esc and the window's own close run the Cancel logic, never a bare hide.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    // The database actions and the new chemical screen are wired here; the
    // dialogs that carry them out plug into these slots.
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdNewChem_Click();

private:
    struct Impl;
    std::unique_ptr<Impl> d;

    // True while the new chemical screen or a database confirmation dialog
    // opened from this screen is showing: the Negligible boxes then move no
    // focus, and a cleared tick keeps the text those dialogs wrote.
    bool childDialogShowing = false;

    friend struct Impl;
};

}  // namespace quarn
