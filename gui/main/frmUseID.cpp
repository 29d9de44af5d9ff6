/*
 * Builds the modal screen that takes the simulation's identifier and comments, and copies both
 * into the shared session when OK is pressed. The boxes start empty and are not filled from the
 * session; from then on they hold the texts themselves, so the session sees an edit only after the
 * next OK. SaveFile later reads the same two session values for the results file.
 */
#include "gui/main/frmUseID.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/widgets/BusyCursor.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

frmUseID::frmUseID(AppState& state, QWidget* parent) : QDialog(parent, kFixedDialogFlags), state_(state) {
    // A local, so the busy pointer lasts just as long as the building of the screen.
    BusyCursor busy;
    setModal(true);

    lblUseID_ = new TitleBand(QStringLiteral("Simulation ID"), this);
    lblUseID_->setObjectName(QStringLiteral("lblUseID"));
    // Read back from the band, so the window title and the band cannot differ.
    setWindowTitle(lblUseID_->text());

    lblUserName_ = new QLabel(this);
    lblUserName_->setObjectName(QStringLiteral("lblUserName"));
    lblUserName_->setAlignment(Qt::AlignCenter);
    txtUserName_ = new QLineEdit(this);
    txtUserName_->setObjectName(QStringLiteral("txtUserName"));
    txtUserName_->setFixedWidth(Twips(4335));

    Label1_ = new QLabel(this);
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label1_->setAlignment(Qt::AlignCenter);
    Text1_ = new QLineEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setFixedWidth(Twips(4335));

    cmdUseOK_ = new QPushButton(QStringLiteral("O&K"), this);
    cmdUseOK_->setObjectName(QStringLiteral("cmdUseOK"));
    // Enter pressed in either text box triggers the default button, so it accepts the screen.
    cmdUseOK_->setDefault(true);
    cmdUseOK_->setAccessibleName(QStringLiteral("OK"));
    cmdHelp_ = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp_->setAccessibleName(QStringLiteral("Help"));
    for (QPushButton* b : {cmdUseOK_, cmdHelp_}) b->setMinimumWidth(Twips(1095));

    // The captions are set when the screen loads.
    lblUserName_->setText(QStringLiteral("Enter Your Name and/or a Unique Simulation Identifier"));
    Label1_->setText(QStringLiteral("Additional Description/Comments (Optional)"));
    lblUserName_->setBuddy(txtUserName_);
    Label1_->setBuddy(Text1_);
    // The accessible names are copied from the captions, so this must come after the captions are
    // set; earlier it would copy empty texts.
    txtUserName_->setAccessibleName(lblUserName_->text());
    Text1_->setAccessibleName(Label1_->text());

    auto* body = new QVBoxLayout;
    body->setContentsMargins(Twips(360), Twips(180), Twips(360), Twips(180));
    body->setSpacing(Twips(60));
    body->addWidget(lblUserName_);
    body->addWidget(txtUserName_, 0, Qt::AlignHCenter);
    body->addSpacing(Twips(180));
    body->addWidget(Label1_);
    body->addWidget(Text1_, 0, Qt::AlignHCenter);
    body->addSpacing(Twips(240));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdUseOK_);
    buttons->addSpacing(Twips(360));
    buttons->addWidget(cmdHelp_);
    buttons->addStretch(1);
    body->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(lblUseID_);
    top->addLayout(body);

    connect(cmdUseOK_, &QPushButton::clicked, this, &frmUseID::cmdUseOK_Click);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmUseID::cmdHelp_Click);

    FixDialogSize(this, 5100, 2880);
    CentreOnScreen(this);
    txtUserName_->setFocus();
}

// QDialog sends both Esc and the window's close request through reject(). As this does nothing,
// the dialog is still visible afterwards and Qt ignores the close as well.
void frmUseID::reject() {}

void frmUseID::cmdUseOK_Click() {
    // Stored exactly as typed, spaces included; PdfBaseName does its own trimming when it builds a
    // file name.
    state_.Session.SimID = txtUserName_->text();
    state_.Session.Comments = Text1_->text();
    // Hidden, not destroyed: the texts are there at the next opening.
    accept();
}

void frmUseID::cmdHelp_Click() {
    lblUseID_->setGrey();
    // With the focus on OK, Enter pressed back on this screen accepts it instead of opening help
    // again.
    cmdUseOK_->setFocus();
    OpenHelpTopic(state_, this, lblUseID_, QStringLiteral("USERID"));
}

}  // namespace quarn
