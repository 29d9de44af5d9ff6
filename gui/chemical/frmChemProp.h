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

#include "core/store/ChemicalRecord.h"
#include "gui/widgets/AppState.h"
#include "gui/widgets/ChemicalScreen.h"

class QEvent;
class QShowEvent;

namespace quarn {

class frmChemProp : public QDialog, public ChemicalScreen {
    Q_OBJECT
public:
    explicit frmChemProp(AppState& state, QWidget* parent = nullptr);
    ~frmChemProp() override;

    // Takes or restores Session.ChemBackup according to Session.TakeBackup and
    // Session.RestoreBackup. The main window takes the backup before it shows
    // the screen again after an accepted step.
    void SyncChemBackup();

    // What the dialogs opened from this screen read and write
    // (ChemicalScreen).
    QWidget* ScreenWindow() override;
    ChemicalScreenTexts ScreenTexts() const override;
    int ScreenType() const override;
    const std::optional<ChemicalRecord>& SearchedRow() const override;
    void ReplaceNameList(const QStringList& names) override;
    void ShowStoredChemical(const ChemicalRecord& row) override;
    void RestoreTitleBand() override;

    // The new chemical screen's OK: name, type, molar mass, data
    // temperature, half-lives and their ticks, then the frame of the type
    // with its boxes and, for type 1, the Henry's law constant in the
    // display format. The list of names, the backup and the model stay.
    void ApplyNewChemical(const ChemicalScreenTexts& values);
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
    void cmdTempDepend_Click();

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
