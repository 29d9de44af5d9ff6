/*
 * Builds a modal dialog that shows two fixed amounts and lets the user edit four Level III rates
 * held in the shared AppState. The constructor writes the figures into the model, fills the boxes
 * from them and then takes the backup, so all three start out alike. OK checks the texts first and
 * stores all four rates or none; Cancel copies the backup into the boxes and leaves the model
 * alone. Index i means the same medium in the captions, boxes, rates and backup.
 */
#include "gui/main/frmEmis.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FailureAction.h"
#include "core/rules/FieldRules.h"
#include "core/text/FormatNumber.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {
namespace {

// The fixed-amount labels keep their text with a bare carriage return
// between the amount and "(fixed amount)"; Qt would draw the CR as a space,
// so the label draws the two parts on two lines itself.
class CrLabel : public QLabel {
public:
    using QLabel::QLabel;

    // Measures the text with the CR already turned into a line feed, so the height covers two
    // lines. The 10000 by 10000 rectangle is only room to measure in, large enough not to limit
    // the text.
    QSize sizeHint() const override {
        const QRect r = fontMetrics().boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignCenter, shownText());
        const QMargins m = contentsMargins();
        return QSize(r.width() + m.left() + m.right() + 2 * margin(), r.height() + m.top() + m.bottom() + 2 * margin());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Replaces QLabel's own text drawing, so the frame, the margins, the alignment and the greyed
    // look of a disabled label are all handled here. The margin taken off must match what sizeHint
    // adds, or the text would not fit.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        drawFrame(&painter);
        const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
        style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
    }

private:
    // Works on a copy: text() keeps the CR, which the constructor later replaces with a space for
    // the accessible name.
    QString shownText() const {
        QString t = text();
        t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return t;
    }
};

}  // namespace

frmEmis::frmEmis(AppState& state, QWidget* parent) : QDialog(parent, kFixedDialogFlags), state_(state) {
    BusyCursor busy;
    setModal(true);

    QFont dialogFont = font();
    dialogFont.setPointSizeF(8.25);
    dialogFont.setBold(true);
    setFont(dialogFont);
    QFont plainFont = dialogFont;
    plainFont.setBold(false);

    lblTitle_ = new TitleBand(QStringLiteral("Emission Rates"), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    setWindowTitle(lblTitle_->text());

    lblEmisLevel1_ = new CrLabel(this);
    lblEmisLevel1_->setObjectName(QStringLiteral("lblEmisLevel1"));
    lblEmisLevel1_->setAlignment(Qt::AlignCenter);
    lblEmisLevel2_ = new CrLabel(this);
    lblEmisLevel2_->setObjectName(QStringLiteral("lblEmisLevel2"));
    lblEmisLevel2_->setAlignment(Qt::AlignCenter);

    auto* FrameEmisRate = new QGroupBox(QStringLiteral("Emission Rate for Level III (kg/h)"), this);
    FrameEmisRate->setObjectName(QStringLiteral("FrameEmisRate"));
    auto* rates = new QGridLayout(FrameEmisRate);
    rates->setContentsMargins(Twips(360), Twips(240), Twips(360), Twips(240));
    rates->setHorizontalSpacing(Twips(240));
    rates->setVerticalSpacing(Twips(180));
    const char* const captions[4] = {"Into Air", "Into Water", "Into Soil", "Into Sediment"};
    // The boxes are still empty when textChanged is connected, so EmisTextChanged first runs when
    // the texts are set below, and by then all four pointers are filled in.
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]), FrameEmisRate);
        caption->setFont(plainFont);
        auto* box = new QLineEdit(FrameEmisRate);
        box->setObjectName(QStringLiteral("txtEmisL3_kg_%1").arg(i));
        box->setFont(plainFont);
        box->setFixedWidth(Twips(1335));
        box->setAccessibleName(caption->text());
        caption->setBuddy(box);
        rates->addWidget(caption, i, 0, Qt::AlignLeft | Qt::AlignVCenter);
        rates->addWidget(box, i, 1, Qt::AlignRight | Qt::AlignVCenter);
        txtEmisL3_kg_[size_t(i)] = box;
        connect(box, &QLineEdit::textChanged, this, &frmEmis::EmisTextChanged);
    }

    cmdOK_ = NewDialogButton(this, QStringLiteral("cmdOK"), QStringLiteral("O&K"), Twips(1095));
    cmdOK_->setDefault(true);
    cmdCancel_ = NewDialogButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"), Twips(1095));
    cmdHelp_ = NewDialogButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"), Twips(1095));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(Twips(240), Twips(240), Twips(240), Twips(240));
    body->setSpacing(Twips(240));
    body->addWidget(lblEmisLevel1_);
    body->addWidget(lblEmisLevel2_);
    body->addWidget(FrameEmisRate);
    body->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    buttons->addWidget(cmdHelp_);
    body->addLayout(buttons);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(lblTitle_);
    top->addLayout(body);

    connect(cmdOK_, &QPushButton::clicked, this, &frmEmis::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmEmis::reject);
    connect(cmdHelp_, &QPushButton::clicked, this, &frmEmis::cmdHelp_Click);

    // The Level I amount and Level II rate are fixed; the Level III rates
    // start from their defaults at every load.
    Emissions& e = state_.model.Emissions;
    e.AmountL1Kg = 100000;
    e.RateL2KgH = 1000;
    e.RateL3KgH = {1000, 1000, 1000, 0};

    lblEmisLevel1_->setText(QStringLiteral("Emissions for Level I are ") + General(e.AmountL1Kg) +
                            QStringLiteral(" kg") + QLatin1Char('\r') + QStringLiteral("(fixed amount)"));
    lblEmisLevel2_->setText(QStringLiteral("Emissions for Level II are ") + General(e.RateL2KgH) +
                            QStringLiteral(" kg/h") + QLatin1Char('\r') + QStringLiteral("(fixed amount)"));
    for (QLabel* l : {lblEmisLevel1_, lblEmisLevel2_}) {
        QString spoken = l->text();
        l->setAccessibleName(spoken.replace(QLatin1Char('\r'), QLatin1Char(' ')));
    }
    for (size_t i = 0; i < 4; ++i) txtEmisL3_kg_[i]->setText(General(e.RateL3KgH[i]));

    // Must follow the filling of the boxes, because the backup is read from their texts.
    state_.Session.TakeBackup = true;
    SyncEmisBackup();

    FixDialogSize(this, 5265, 5880);
    CentreOnScreen(this);
    txtEmisL3_kg_[0]->setFocus();
}

// Acts on one flag per call, and TakeBackup wins when both are set; with neither set it does
// nothing. A box reading "12x" is backed up as 12.
void frmEmis::SyncEmisBackup() {
    Session& s = state_.Session;
    if (s.TakeBackup) {
        // The backup holds what the boxes begin with as a number, so a box
        // the user left half-typed still gives a value.
        for (size_t i = 0; i < 4; ++i)
            s.ChemBackup.Emissions[i] = float(LeadingNumber(txtEmisL3_kg_[i]->text().toStdString()));
        s.TakeBackup = false;
    } else if (s.RestoreBackup) {
        for (size_t i = 0; i < 4; ++i) txtEmisL3_kg_[i]->setText(General(s.ChemBackup.Emissions[i]));
        s.RestoreBackup = false;
    }
}

// Hands over all four texts in one call and touches the screen only on a failure. The quarn:: is
// needed: inside the class the plain name finds this method, not the rule function.
void frmEmis::CheckErrEmis() {
    std::array<std::string, 4> texts;
    for (size_t i = 0; i < 4; ++i) texts[i] = txtEmisL3_kg_[i]->text().toStdString();
    const CheckVerdict verdict = quarn::CheckErrEmis(texts, state_.Validation);
    if (verdict.failed) ApplyVerdict(this, verdict, state_.Validation);
}

void frmEmis::cmdOK_Click() {
    {
        BusyCursor busy;
        // Cleared first so that the test below sees the result of this check and not that of an
        // earlier one.
        state_.Validation.ErrorFound = false;
        CheckErrEmis();
    }
    if (state_.Validation.ErrorFound) return;  // the screen stays open, nothing stored

    // Reached only after all four texts passed, so a failure in one box keeps the other three out
    // of the model as well.
    for (size_t i = 0; i < 4; ++i)
        state_.model.Emissions.RateL3KgH[i] = ParseFieldValue(txtEmisL3_kg_[i]->text().toStdString()).value;
    accept();
}

// Runs for the Cancel button, for Esc and for closing the dialog by its frame, since QDialog
// routes the last two here. The base call comes last, because it hides the dialog and ends exec()
// with Rejected.
void frmEmis::reject() {
    // The boxes go back to the values they had when the screen loaded; the
    // model keeps the rates of the last OK.
    state_.Session.RestoreBackup = true;
    SyncEmisBackup();
    QDialog::reject();
}

void frmEmis::cmdHelp_Click() {
    lblTitle_->setGrey();
    cmdOK_->setFocus();
    OpenHelpTopic(state_, this, lblTitle_, QStringLiteral("EMISSIONS"));
}

// Also runs when the program changes a text, as in the constructor and in a restore, not just when
// the user types.
void frmEmis::EmisTextChanged() {
    // Any edit takes a highlight left by a failed check off all four boxes.
    for (QLineEdit* box : txtEmisL3_kg_) SetHighlight(box, false);
}

}  // namespace quarn
