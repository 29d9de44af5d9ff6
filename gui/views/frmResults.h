// The results window, opened after a Compute: the outcome of the last
// Compute as tables, one tab panel per level (I, II, III) picked by the level
// selector. Each unit choice shows another stored result field; nothing is
// computed here. Built afresh at every opening, so it always starts on
// Level I in the first units.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

namespace quarn {

class frmResults : public QDialog {
    Q_OBJECT
public:
    explicit frmResults(AppState& state, QWidget* parent = nullptr);
    ~frmResults() override;

    // Fill a panel, or one grid of it, from the current results and set its
    // unit choices back to the first. The level switch runs them.
    void LoadGridL1Results();
    void LoadGridL2SystemTotals();
    void LoadGridL2Concentrations();
    void LoadgridL2Losses();
    void LoadGridL3MassBalance();
    void LoadGridL3MassBalanceII();
    void LoadGridL3PhaseProps();
    void LoadGridL3Losses();
    void LoadGridL3InterTrans();
    void LoadGridL3DValues();

    // The window has no Cancel button: Esc leaves it open.
    void reject() override;

    struct Impl;

private:
    Impl* d;
};

}  // namespace quarn
