/*
 * Asks what to do when a chemical about to be saved or deleted differs from its stored record, and
 * turns the answer into a more exact action for the caller. Session.DbAction carries the control:
 * it must hold SAVE or DELETE before construction, because Open picks the frame from it, and it
 * leaves as CHANGE, RENAME, DELETE_DB or DELETE_SIM, or empty after Cancel. A rename is first
 * looked up in the store and puts its name in Session.NewChemName. The dialog only reads the
 * store; carrying out the action is left to the caller.
 */
#include "gui/database/frmDBMessage.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <string>

#include "core/rules/FieldRules.h"
#include "core/store/ChemicalStore.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/FailureAction.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

namespace {

// Line breaks of the texts below: a line feed then a carriage return, or the
// usual carriage return then line feed. Both end a line.
const QString kLfCr = QStringLiteral("\n\r");
const QString kCrLf = QStringLiteral("\r\n");

QString Spaces(int n) { return QString(n, QLatin1Char(' ')); }

// An option button whose long caption wraps within a fixed width, as the
// explanations of the two choices need. The caption stays the button's text;
// a label beside the indicator shows it wrapped.
class WrapOption : public QRadioButton {
public:
    // textWidth is the wrapping width of the caption alone; the room for the indicator is added to
    // it in sizeHint.
    WrapOption(int textWidth, QWidget* parent) : QRadioButton(parent), textWidth_(textWidth) {
        caption_ = new QLabel(this);
        caption_->setTextFormat(Qt::PlainText);
        caption_->setWordWrap(true);
        caption_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // The label lies over the button, so mouse events are passed through it to the button
        // beneath.
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void SetCaption(const QString& text) {
        setText(text);
        // The leading spaces of each line indented the caption past the
        // indicator of a button that did not wrap; here the label sits beside
        // the indicator already, so they are left out of what is drawn.
        QString shown = text;
        // Both kinds of break become a single line feed before the split, so no carriage return is
        // left at the edge of a line: "A\n\rB\r\nC" gives the three lines A, B and C.
        shown.replace(kLfCr, QStringLiteral("\n")).replace(kCrLf, QStringLiteral("\n"));
        QStringList lines = shown.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            // Only the spaces at the head of a line are counted. A run inside a line stays, such
            // as the 20 spaces before "indicated below." in the rename caption.
            qsizetype first = 0;
            while (first < line.size() && line.at(first) == QLatin1Char(' ')) ++first;
            line.remove(0, first);
        }
        caption_->setText(lines.join(QLatin1Char('\n')));
        // The height hint depends on the caption, so the layout has to be told to ask for it again
        // after a change of text.
        updateGeometry();
        PlaceCaption();
    }

    // The width is fixed and the height follows from wrapping the caption at that width. The
    // taller of caption and indicator counts, plus 4 pixels: a caption of 48 beside an indicator
    // of 13 gives 52.
    QSize sizeHint() const override {
        const int height = caption_->heightForWidth(textWidth_);
        const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
        return {IndicatorSpace() + textWidth_, std::max(height, indicator) + 4};
    }
    // The same as the preferred size, so that a layout does not squeeze the button until its
    // wrapped lines are cut off.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override {
        // The indicator alone; the label draws the caption.
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        // Clears the text in the local style option only. The button keeps its own text, but the
        // style does not draw it a second time under the label.
        option.text.clear();
        painter.drawControl(QStyle::CE_RadioButton, option);
    }
    // The whole button, wrapped caption included, takes the click.
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
    // The label is in no layout, so it has to be placed again whenever the button changes size.
    void resizeEvent(QResizeEvent* event) override {
        QRadioButton::resizeEvent(event);
        PlaceCaption();
    }

private:
    int IndicatorSpace() const {
        return style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this) +
               style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, this);
    }
    // The label takes all the width right of the indicator. With an indicator of 13 and a spacing
    // of 6, a button 459 wide gets a label that starts at 19 and is 440 wide.
    void PlaceCaption() { caption_->setGeometry(IndicatorSpace(), 0, width() - IndicatorSpace(), height()); }

    int textWidth_;
    QLabel* caption_ = nullptr;
};

}  // namespace

frmDBMessage::frmDBMessage(AppState& state, ChemicalScreen* chemProp, QWidget* parent)
    : QDialog(parent ? parent : ScreenWindowOf(chemProp), kFixedDialogFlags), state_(state), chemProp_(chemProp) {
    // The order matters: Open writes into the widgets that BuildUi creates.
    BuildUi();
    Open();
}

// Builds the frames for both actions whatever the pending one is; Open then shows the one that is
// needed. Nothing here depends on DbAction.
void frmDBMessage::BuildUi() {
    setObjectName(QStringLiteral("frmDBMessage"));
    setModal(true);

    lblTitle_ = new TitleBand(QStringLiteral("Database Message"), this);
    lblTitle_->setObjectName(QStringLiteral("lblTitle"));
    lblTitle_->setAccessibleName(lblTitle_->text());
    lblTitle_->setMinimumHeight(26);
    setWindowTitle(lblTitle_->text());

    // The information sign at the top left; no picture when the file is missing.
    Image1_ = NewInformationSign(this);
    ShowInformationPicture(Image1_, state_.ProgramDir);

    lblClarify_ = new QLabel(this);
    lblClarify_->setObjectName(QStringLiteral("lblClarify"));
    lblClarify_->setAccessibleName(QStringLiteral("Explanation"));
    lblClarify_->setTextFormat(Qt::PlainText);
    lblClarify_->setAlignment(Qt::AlignCenter);

    const int optionWidth = Twips(6600);
    FrameSave_ = new QGroupBox(this);
    FrameSave_->setObjectName(QStringLiteral("FrameSave"));
    FrameSave_->setAccessibleName(QStringLiteral("Save"));
    FrameDelete_ = new QGroupBox(this);
    FrameDelete_->setObjectName(QStringLiteral("FrameDelete"));
    FrameDelete_->setAccessibleName(QStringLiteral("Delete"));
    // Index 0 is the choice that acts on the stored record and index 1 the one that leaves it
    // alone; Open and cmdDBOK_Click rely on this. Radio buttons exclude each other within one
    // parent, so the separate frames keep the save and delete choices independent.
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        optSave_[k] = new WrapOption(optionWidth, FrameSave_);
        optSave_[k]->setObjectName(QStringLiteral("optSave_%1").arg(i));
        optDelete_[k] = new WrapOption(optionWidth, FrameDelete_);
        optDelete_[k]->setObjectName(QStringLiteral("optDelete_%1").arg(i));
    }
    optSave_[0]->setAccessibleName(QStringLiteral("Change the stored values"));
    optSave_[1]->setAccessibleName(QStringLiteral("Save under a new name"));
    optDelete_[0]->setAccessibleName(QStringLiteral("Delete from the Chemical Database"));
    optDelete_[1]->setAccessibleName(QStringLiteral("Delete from this simulation only"));

    txtNewNm_ = new QLineEdit(FrameSave_);
    txtNewNm_->setObjectName(QStringLiteral("txtNewNm"));
    txtNewNm_->setAccessibleName(QStringLiteral("New Chemical Name"));
    txtNewNm_->setFixedWidth(Twips(4215));
    // Needed for eventFilter to see the focus arrive in the name box.
    txtNewNm_->installEventFilter(this);
    auto* newName = new QLabel(QStringLiteral("New Chemical Name"), FrameSave_);
    newName->setObjectName(QStringLiteral("lblNewNm"));
    newName->setAccessibleName(newName->text());
    newName->setBuddy(txtNewNm_);

    auto* save = new QGridLayout(FrameSave_);
    save->addWidget(optSave_[0], 0, 0, 1, 2);
    save->addWidget(optSave_[1], 1, 0, 1, 2);
    auto* nameRow = new QHBoxLayout;
    // Indents the name row, so that it reads as belonging to the rename option above it.
    nameRow->addSpacing(Twips(600));
    nameRow->addWidget(newName);
    nameRow->addWidget(txtNewNm_);
    nameRow->addStretch(1);
    save->addLayout(nameRow, 2, 0, 1, 2);
    auto* del = new QVBoxLayout(FrameDelete_);
    del->addWidget(optDelete_[0]);
    del->addWidget(optDelete_[1]);
    del->addStretch(1);

    // Both frames lie on the same place, one visible at a time.
    auto* frames = new QGridLayout;
    frames->addWidget(FrameSave_, 0, 0);
    frames->addWidget(FrameDelete_, 0, 0);

    const auto button = [this](const QString& name, const QString& caption) {
        return NewDialogButton(this, name, caption, Twips(1215));
    };
    cmdDBOK_ = button(QStringLiteral("cmdDBOK"), QStringLiteral("&OK"));
    cmdDBMessCanc_ = button(QStringLiteral("cmdDBMessCanc"), QStringLiteral("&Cancel"));
    cmdDBOpHelp_ = button(QStringLiteral("cmdDBOpHelp"), QStringLiteral("&Help"));
    cmdDBOK_->setDefault(true);
    QHBoxLayout* buttons = CentredButtonRow({cmdDBOK_, cmdDBMessCanc_, cmdDBOpHelp_}, Twips(240));

    auto* head = new QHBoxLayout;
    head->addWidget(Image1_, 0, Qt::AlignTop);
    head->addWidget(lblClarify_, 1);
    head->addSpacing(Twips(480));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 12);
    content->setSpacing(10);
    content->addLayout(head);
    content->addLayout(frames);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(lblTitle_);
    outer->addLayout(content);
    // The dialog follows its layout's size, which differs with the frame shown, and cannot be
    // resized by the user.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    // Choosing to rename takes the user to the name box, and the name box
    // chooses renaming; editing the name ends its highlight.
    connect(optSave_[1], &QRadioButton::toggled, this, [this](bool on) {
        // The signal also fires when the option is switched off, and then the focus must stay
        // where the user put it. Moving the focus runs eventFilter, which finds the option already
        // checked and does nothing, so the two do not chase each other.
        if (on) txtNewNm_->setFocus();
    });
    connect(txtNewNm_, &QLineEdit::textChanged, this, [this] { SetHighlight(txtNewNm_, false); });
    connect(cmdDBOK_, &QPushButton::clicked, this, &frmDBMessage::cmdDBOK_Click);
    connect(cmdDBMessCanc_, &QPushButton::clicked, this, &frmDBMessage::cmdDBMessCanc_Click);
    connect(cmdDBOpHelp_, &QPushButton::clicked, this, &frmDBMessage::cmdDBOpHelp_Click);
}

// Opening: the frame and texts of the pending action.
void frmDBMessage::Open() {
    BusyCursor busy;
    FrameSave_->setTitle(QString());
    FrameDelete_->setTitle(QString());
    // Drops a name left by an earlier rename, so the caller finds one only if this dialog accepted
    // it.
    state_.Session.NewChemName.clear();
    const QString& action = state_.Session.DbAction;
    // The casts hold because BuildUi creates all four buttons as WrapOption; SetCaption is not
    // part of QRadioButton.
    auto* save0 = static_cast<WrapOption*>(optSave_[0]);
    auto* save1 = static_cast<WrapOption*>(optSave_[1]);
    auto* delete0 = static_cast<WrapOption*>(optDelete_[0]);
    auto* delete1 = static_cast<WrapOption*>(optDelete_[1]);
    if (action == QLatin1String("SAVE")) {
        FrameSave_->show();
        FrameDelete_->hide();
        // Overwriting is the preselected choice. Checking this button does not switch the rename
        // option on, so the focus is not drawn to the name box.
        optSave_[0]->setChecked(true);
        lblClarify_->setText(QStringLiteral("The chemical you have selected to save is in the") + kLfCr +
                             QStringLiteral(" Chemical Database, however one or more of the") + kCrLf +
                             QStringLiteral(" chemical properties differ from those in the Database.") + kCrLf +
                             QStringLiteral("Choose the appropriate option button to continue."));
        save0->SetCaption(Spaces(12) + QStringLiteral("If you wish to change (or overwrite), the original values") +
                          kLfCr + Spaces(11) + QStringLiteral("and continue using the current values."));
        save1->SetCaption(Spaces(12) + QStringLiteral("If you wish to save these values without altering the") + kLfCr +
                          Spaces(12) + QStringLiteral("original values, you must rename the chemical") +
                          QStringLiteral(" in the textbox") + Spaces(20) + QStringLiteral("indicated below."));
        optSave_[0]->setFocus();
    } else if (action == QLatin1String("DELETE")) {
        FrameSave_->hide();
        FrameDelete_->show();
        // Deleting from the database is preselected, so pressing OK at once gives DELETE_DB.
        optDelete_[0]->setChecked(true);
        lblClarify_->setText(QStringLiteral("The chemical you have selected for deletion is in the") + kLfCr +
                             QStringLiteral("Chemical Database, however one or more of the chemical") + kCrLf +
                             QStringLiteral("properties differ from those in the Database.") + kCrLf +
                             QStringLiteral("Choose the appropriate option button to continue."));
        delete0->SetCaption(Spaces(12) + QStringLiteral("If you wish to remove this ") +
                            QStringLiteral("chemical and its original values") + kLfCr + Spaces(12) +
                            QStringLiteral("from the Chemical Database."));
        delete1->SetCaption(Spaces(12) + QStringLiteral("If you wish to remove the current chemical") +
                            QStringLiteral(" and its values from") + kLfCr + Spaces(12) +
                            QStringLiteral("this simulation only."));
        optDelete_[0]->setFocus();
    }
    // Captions and frame visibility have just changed, and a hidden frame takes no room in the
    // layout. The layout is worked out again first, because adjustSize and the centring both
    // depend on the new size.
    if (layout()) layout()->activate();
    adjustSize();
    CentreOnScreen(this);
}

// Found: the new name is stored already, under any letter case.
StoreStatus frmDBMessage::SearchDB() {
    BusyCursor busy;
    std::optional<ChemicalRecord> row;
    const StoreStatus status = SessionStore(state_).FindByName(NewName(), row);
    // A failed search also leaves Found false, so false means that the name is free only when the
    // returned status is good. CheckNewName looks at the status before it uses Found.
    Found = status.ok && row.has_value();
    return status;
}

// The new name of a rename must be given and must not be stored yet. Neither
// failure clears the box; the dialog stays open with the save choice.
// The new name as it will be stored: without the blanks around it.
QString frmDBMessage::NewName() const { return QString::fromStdString(TrimBlanks(txtNewNm_->text().toStdString())); }

// Settles the outcome of a rename. Each way out sets DbAction: back to SAVE when the name cannot
// be used or checked, or to RENAME together with NewChemName when it is accepted. An empty name
// skips the search and goes straight to the rule check.
void frmDBMessage::CheckNewName() {
    const QString name = NewName();
    // An earlier try may have left this true. If a stored name was entered first and the box then
    // emptied, no search would run to reset it, and the empty name would be judged as already
    // stored.
    Found = false;
    if (!name.isEmpty()) {
        // A store that cannot be searched may hold the new name already: the
        // rename waits, with the dialog and its choice kept, until it can.
        const StoreStatus searched = SearchDB();
        if (!searched.searched()) {
            state_.Validation.ErrorFound = true;
            // cmdDBOK_Click has already changed the action to RENAME and tests only for SAVE and
            // DELETE. Without going back to SAVE, the next OK would match neither branch and close
            // the dialog with the name unchecked.
            state_.Session.DbAction = QStringLiteral("SAVE");
            const QString text = searched.reason + QStringLiteral("\r\n\r\n") +
                                 QStringLiteral(
                                     "Whether \"%1\" is stored already could not be checked, so nothing "
                                     "was saved. Try again, or choose Cancel.")
                                     .arg(name);
            state_.Validation.Answer =
                std::to_string(ShowMessage(this, text, QStringLiteral("Chemical Database"), StyleWarning));
            txtNewNm_->setFocus();
            return;
        }
    }
    // The qualifier is needed: inside this method the plain name would find the member function
    // instead of the rule in the namespace.
    const CheckVerdict verdict = quarn::CheckNewName(name.toStdString(), Found, state_.Validation);
    if (verdict.failed) {
        ApplyFailure(this, txtNewNm_, false, true, QString::fromStdString(verdict.prompt),
                     QString::fromStdString(verdict.title), state_.Validation);
        // Put back for the same reason as after a failed search: the next OK must pass through the
        // SAVE branch and check the name again.
        state_.Session.DbAction = QStringLiteral("SAVE");
        return;
    }
    state_.Session.DbAction = QStringLiteral("RENAME");
    // The trimmed name that was searched for is handed over, not the raw text of the box.
    state_.Session.NewChemName = name;
}

// Narrows the general action by the checked option: SAVE with the first option becomes CHANGE,
// DELETE with the second becomes DELETE_SIM. ErrorFound is cleared first, since a value left by an
// earlier failure would keep the dialog open after a good answer.
void frmDBMessage::cmdDBOK_Click() {
    state_.Validation.ErrorFound = false;
    Session& session = state_.Session;
    if (session.DbAction == QLatin1String("SAVE")) {
        if (optSave_[0]->isChecked()) {
            session.DbAction = QStringLiteral("CHANGE");
        } else if (optSave_[1]->isChecked()) {
            session.DbAction = QStringLiteral("RENAME");
            CheckNewName();
        }
    } else if (session.DbAction == QLatin1String("DELETE")) {
        if (optDelete_[0]->isChecked()) {
            session.DbAction = QStringLiteral("DELETE_DB");
        } else if (optDelete_[1]->isChecked()) {
            session.DbAction = QStringLiteral("DELETE_SIM");
        }
    }
    // Only the rename check can raise this on the way here. The dialog stays open and DbAction is
    // SAVE again, so the user can correct the name or choose otherwise.
    if (state_.Validation.ErrorFound) return;
    // The chemical properties screen shows the confirmation next.
    accept();
}

// An empty DbAction tells the caller that nothing was chosen, so it is cleared before the dialog
// closes. The base class reject is named outright because the override below calls this method,
// and a plain reject() would recurse without end.
void frmDBMessage::cmdDBMessCanc_Click() {
    state_.Session.NewChemName.clear();
    state_.Session.DbAction.clear();
    if (chemProp_) chemProp_->RestoreTitleBand();
    QDialog::reject();
}

// Esc and the window's close button arrive here, so they clear the session just as the Cancel
// button does.
void frmDBMessage::reject() { cmdDBMessCanc_Click(); }

void frmDBMessage::cmdDBOpHelp_Click() {
    lblTitle_->setGrey();
    // While the dialog is open the action is still the general one, so it tells which frame the
    // user is looking at.
    const QString topic =
        state_.Session.DbAction == QLatin1String("SAVE") ? QStringLiteral("DBMessS") : QStringLiteral("DBMessD");
    OpenHelpTopic(state_, this, lblTitle_, topic);
}

bool frmDBMessage::eventFilter(QObject* watched, QEvent* event) {
    // Entering the name box by mouse or keyboard selects renaming, so a typed name is not ignored
    // in favour of overwriting. The test skips the case where the option itself sent the focus
    // here.
    if (watched == txtNewNm_ && event->type() == QEvent::FocusIn && !optSave_[1]->isChecked()) {
        optSave_[1]->setChecked(true);
    }
    // The event is passed on, so the box still handles its own focus change.
    return QDialog::eventFilter(watched, event);
}

}  // namespace quarn
