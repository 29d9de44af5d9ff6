// The Simulation ID step: a name or unique identifier for the simulation and
// an optional description, which the report and the results file carry.
//
// The main window keeps one instance from its first opening until New
// Simulation; OK hides it with QDialog::Accepted and the texts stay in the
// boxes for the next opening. Nothing is checked: both texts may be empty.
#pragma once

#include <QDialog>

#include "gui/widgets/AppState.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quarn {

class TitleBand;

class frmUseID : public QDialog {
    Q_OBJECT
public:
    explicit frmUseID(AppState& state, QWidget* parent = nullptr);

public slots:
    // The screen has no Cancel button: Esc leaves it open, as the OK button
    // is the only way back to the main window.
    void reject() override;

private slots:
    void cmdUseOK_Click();
    void cmdHelp_Click();

private:
    AppState& state_;
    TitleBand* lblUseID_ = nullptr;
    QLabel* lblUserName_ = nullptr;
    QLineEdit* txtUserName_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLineEdit* Text1_ = nullptr;
    QPushButton* cmdUseOK_ = nullptr;
    QPushButton* cmdHelp_ = nullptr;
};

}  // namespace quarn
