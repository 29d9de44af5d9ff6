/*
 * Shows the user one pending change to the stored chemicals and carries it out on OK. The action
 * name in Session.DbAction steers the whole run: Setup picks texts and value source by it, the OK
 * handler picks the store call, and UpdateChemProp picks the chemical to show afterwards. The
 * value labels are the working state between these steps: SetFrames or SetFramesDB fills them, and
 * BuildRecord reads them back for a write. The widgets are built once, while Setup may run many
 * times and so only overwrites texts, visibility and placement. Both ways out give the title band
 * back, set closing_ and clear the session's action and new name, so the action must be read
 * before that point.
 */
#include "gui/database/frmDatabaseOp.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <optional>
#include <string>
#include <string_view>

#include "core/store/ChemicalColumns.h"
#include "gui/help/HelpViewer.h"
#include "gui/widgets/BusyCursor.h"
#include "gui/widgets/General.h"
#include "gui/widgets/MessageBox.h"
#include "gui/widgets/ScreenParts.h"
#include "gui/widgets/TitleBand.h"
#include "gui/widgets/frmPlacement.h"

namespace quarn {

namespace {

// Line breaks of the notes: a line feed then a carriage return.
const QString kLfCr = QStringLiteral("\n\r");

// A value as the store will receive it: a sunken field that cannot be edited.
QLabel* NewValue(QWidget* parent, const QString& name, const QString& accessible) {
    auto* value = new QLabel(parent);
    value->setObjectName(name);
    // Some captions carry a trailing blank for layout, such as "Vapour Pressure (Pa) "; trimming
    // keeps it out of the accessible name.
    value->setAccessibleName(accessible.trimmed());
    value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Plain text keeps a name or value containing markup characters as typed. This matters beyond
    // display, because BuildRecord takes its data from these labels.
    value->setTextFormat(Qt::PlainText);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The width does not depend on the text, so a long value cannot widen the frame when Setup
    // fills it.
    value->setFixedWidth(Twips(1800));
    return value;
}

// The match is exact and case-sensitive, so an action already cleared to empty matches none of the
// names tested here.
bool Is(const QString& action, const char* name) { return action == QLatin1String(name); }

}  // namespace

// BuildUi has to come first, since Setup writes straight into the widgets it makes. Without an
// explicit parent the dialog belongs to the window of the chemical properties screen.
frmDatabaseOp::frmDatabaseOp(AppState& state, ChemicalScreen* chemProp, QWidget* parent)
    : QDialog(parent ? parent : ScreenWindowOf(chemProp), kFixedDialogFlags), state_(state), chemProp_(chemProp) {
    BuildUi();
    Setup();
}

// Builds the frame for one chemical type and leaves its labels in f. The type must be 1 to 3;
// another number would get the rows of type 3. Row i of a table becomes f.values[i], and the fill
// and read methods rely on that index, so moving a row here means moving it in SetFrames and in
// the column lists as well.
QGroupBox* frmDatabaseOp::BuildFrame(int type, ValueFrame& f) {
    // Captions and value labels of each type's frame, in the store's column order.
    struct Row {
        const char* caption;  // empty: the caption is set at run time
        const char* captionName;
        const char* valueName;
    };
    // Rows 0 and 1, molecular mass and data temperature, sit in the same place in the three
    // tables, which lets SetFrames fill them without looking at the type.
    static const Row type1[] = {
        {"Molecular Mass (g/mol)", "", "lblmolmass"},
        {"", "lblDataTemp", "lblDataTempC"},
        {"", "lblWatSol", "lblWatSol_g"},
        {"Vapour Pressure (Pa) ", "", "lblVP"},
        {"Log Kow", "", "lbllKow"},
        {"", "lblMeltPt", "lblMeltPtC"},
    };
    // The six coefficients begin at row 2, which is where the i + 2 in SetFrames comes from.
    static const Row type2[] = {
        {"Molecular Mass  (g/mol)", "", "lblT2molmass"},
        {"", "lblT2DataTemp", "lblT2DataTempC"},
        {"Air-Water", "", "lblT2AW"},
        {"Soil-Water  (L/kg)", "", "lblT2SoilW"},
        {"Sediment-Water  (L/kg)", "", "lblT2SedW"},
        {"Suspended Sediment-Water  (L/kg)", "", "lblT2SusW"},
        {"Fish-Water  (L/kg)", "", "lblT2FishW"},
        {"Aerosol-Water", "", "lblT2AeroW"},
    };
    static const Row type3[] = {
        {"Molecular Mass  (g/mol)", "", "lblT3molmass"},
        {"", "lblT3DataTemp", "lblT3DataTempC"},
        {"Water-Air", "", "lblT3WA"},
        {"Soil-Air", "", "lblT3SoilA"},
        {"Sediment-Air", "", "lblT3SedA"},
        {"Suspended Sediment-Air", "", "lblT3SusA"},
        {"Fish-Air", "", "lblT3FishA"},
        {"Aerosol-Air", "", "lblT3AeroA"},
    };
    const Row* rows = type == 1 ? type1 : type == 2 ? type2 : type3;
    // These counts must equal the lengths of the tables above. A row added to a table without
    // raising its count is not shown; a count above the length reads past the table.
    const int count = type == 1 ? 6 : 8;

    f.frame = new QGroupBox(this);
    f.frame->setObjectName(QStringLiteral("FrameType%1").arg(type));
    f.frame->setAccessibleName(QStringLiteral("Type %1 values").arg(type));
    auto* grid = new QGridLayout(f.frame);
    grid->setHorizontalSpacing(8);
    for (int i = 0; i < count; ++i) {
        const Row& row = rows[i];
        QLabel* caption = NewCaption(f.frame, QString::fromLatin1(row.captionName), QString::fromLatin1(row.caption));
        QLabel* value = NewValue(f.frame, QString::fromLatin1(row.valueName), QString::fromLatin1(row.caption));
        f.values[static_cast<std::size_t>(i)] = value;
        // Captions that depend on the unit symbols are kept, because SetRunTimeCaptions writes
        // them later. Row 1 is the data temperature for each type; water solubility and melting
        // point exist for type 1 only.
        if (i == 1) f.dataTempCaption = caption;
        if (type == 1 && i == 2) lblWatSol_ = caption;
        if (type == 1 && i == 5) lblMeltPt_ = caption;
        grid->addWidget(caption, i, 0);
        grid->addWidget(value, i, 1);
    }

    // The half-lives beside the properties; frame type 1 holds index 2 of
    // each half-life label, type 2 index 1, type 3 index 0.
    auto* heading = NewCaption(f.frame, QString(), QStringLiteral("Reaction Half-Lives (h)"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->setColumnMinimumWidth(2, Twips(360));
    // The heading spans the caption and value columns of the half-lives. Column 2 stays empty as
    // the gap between the two blocks.
    grid->addWidget(heading, 0, 3, 1, 2);
    const int index = 3 - type;
    const std::array<const char*, 4> names = {"lblHLair", "lblHLwater", "lblHLsoil", "lblHLsed"};
    const std::array<const char*, 4> compartments = {"Air", "Water", "Soil", "Sediment"};
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const QString compartment = QString::fromLatin1(compartments[k]);
        // Row 0 is taken by the heading, so the half-lives fill rows 1 to 4, which fits beside
        // even the shorter six-row table.
        grid->addWidget(NewCaption(f.frame, QString(), compartment), i + 1, 3);
        f.halfLives[k] = NewValue(f.frame, QStringLiteral("%1_%2").arg(QLatin1String(names[k])).arg(index),
                                  compartment + QStringLiteral(" half-life (h)"));
        grid->addWidget(f.halfLives[k], i + 1, 4);
    }
    // The empty row below the last one, row 6 for type 1 and row 8 for the others, takes up spare
    // height. Type 1 has fewer rows than the frames it shares a size with, and without the stretch
    // its rows would be spread apart.
    grid->setRowStretch(count, 1);
    return f.frame;
}

void frmDatabaseOp::BuildUi() {
    setObjectName(QStringLiteral("frmDatabaseOp"));
    setModal(true);

    lblDatabaseChange_ = new TitleBand(QString(), this);
    lblDatabaseChange_->setObjectName(QStringLiteral("lblDatabaseChange"));
    lblDatabaseChange_->setMinimumHeight(26);

    Image1_ = NewInformationSign(this);

    lblNoteAdd_ = new QLabel(this);
    lblNoteAdd_->setObjectName(QStringLiteral("lblNoteAdd"));
    lblNoteAdd_->setAccessibleName(QStringLiteral("Note"));
    lblNoteAdd_->setTextFormat(Qt::PlainText);
    lblNoteAdd_->setAlignment(Qt::AlignCenter);
    lblNoteCheck_ = new QLabel(this);
    lblNoteCheck_->setObjectName(QStringLiteral("lblNoteCheck"));
    lblNoteCheck_->setAccessibleName(QStringLiteral("Note"));
    lblNoteCheck_->setTextFormat(Qt::PlainText);
    lblNoteCheck_->setAlignment(Qt::AlignCenter);

    // Name and type.
    auto* chemical = new QGroupBox(this);
    chemical->setObjectName(QStringLiteral("FrameChemical"));
    chemical->setAccessibleName(QStringLiteral("Chemical"));
    lblchemname_ = NewValue(chemical, QStringLiteral("lblchemname"), QStringLiteral("Chemical Name"));
    lblchemname_->setFixedWidth(Twips(5175));
    lblchemtype_ = NewValue(chemical, QStringLiteral("lblchemtype"), QStringLiteral("Type of Chemical"));
    lblchemtype_->setFixedWidth(Twips(600));
    lblchemtype_->setAlignment(Qt::AlignCenter);
    auto* names = new QGridLayout(chemical);
    names->setHorizontalSpacing(8);
    names->addWidget(NewCaption(chemical, QStringLiteral("lblChemNameCaption"), QStringLiteral("Chemical Name")), 0, 0);
    names->addWidget(lblchemname_, 0, 1, Qt::AlignLeft);
    names->addWidget(NewCaption(chemical, QStringLiteral("lblChemTypeCaption"), QStringLiteral("Type of Chemical ")), 1,
                     0);
    names->addWidget(lblchemtype_, 1, 1, Qt::AlignLeft);
    names->setColumnStretch(2, 1);

    // The three value frames share one place and one size.
    auto* valueCell = new QGridLayout;
    valueCell->setContentsMargins(0, 0, 0, 0);
    for (int type = 1; type <= 3; ++type) {
        // Each frame goes into the same grid cell, so they lie on top of one another until
        // ShowValueFrame leaves at most one visible. Type 1 is held at index 0.
        valueCell->addWidget(BuildFrame(type, frames_[static_cast<std::size_t>(type - 1)]), 0, 0);
    }
    // This comes before the frames are measured: a caption that is still empty would make its
    // frame count as narrower than it will be.
    SetRunTimeCaptions();
    // Sizes are known only once the style has been applied to every label.
    ensurePolished();
    GiveLargestSize({frames_[0].frame, frames_[1].frame, frames_[2].frame});

    const auto button = [this](const QString& name, const QString& caption) {
        return NewDialogButton(this, name, caption, Twips(1215));
    };
    cmdDB_OK_ = button(QStringLiteral("cmdDB_OK"), QStringLiteral("&OK"));
    cmdDB_Canc_ = button(QStringLiteral("cmdDB_Canc"), QStringLiteral("&Cancel"));
    cmdDB_Help_ = button(QStringLiteral("cmdDB_Help"), QStringLiteral("&Help"));
    // Enter in the dialog triggers this button, whatever caption Setup has given it.
    cmdDB_OK_->setDefault(true);
    QHBoxLayout* buttons = CentredButtonRow({cmdDB_OK_, cmdDB_Canc_, cmdDB_Help_}, Twips(240));

    auto* notes = new QVBoxLayout;
    notes->addWidget(lblNoteAdd_);
    notes->addWidget(lblNoteCheck_);
    auto* head = new QHBoxLayout;
    head->addWidget(Image1_, 0, Qt::AlignTop);
    head->addLayout(notes, 1);
    head->addSpacing(Twips(480));

    auto* content = new QVBoxLayout;
    content->setContentsMargins(12, 10, 12, 12);
    content->setSpacing(10);
    content->addLayout(head);
    content->addWidget(chemical);
    content->addLayout(valueCell);
    content->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(lblDatabaseChange_);
    outer->addLayout(content);
    // The layout holds the dialog at its size hint, so the user cannot resize it and it follows
    // the notes when their text changes length.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdDB_OK_, &QPushButton::clicked, this, &frmDatabaseOp::cmdDB_OK_Click);
    connect(cmdDB_Canc_, &QPushButton::clicked, this, &frmDatabaseOp::cmdDB_Canc_Click);
    connect(cmdDB_Help_, &QPushButton::clicked, this, &frmDatabaseOp::cmdDB_Help_Click);
}

// Needs the three frames to exist, since it uses the kept caption labels without checking them. It
// is run again with each fill, so the captions follow the unit symbols currently in the state.
void frmDatabaseOp::SetRunTimeCaptions() {
    const UnitSymbols& u = state_.UnitSymbols;
    const QString dataTemp = DataTemperatureCaption(u);
    for (const ValueFrame& f : frames_) {
        f.dataTempCaption->setText(dataTemp);
        f.dataTempCaption->setAccessibleName(dataTemp);
    }
    lblWatSol_->setText(WaterSolubilityCaption(u));
    lblMeltPt_->setText(MeltingPointCaption(u));
}

// The texts of the pending action. Runs when the dialog opens and again each
// time it becomes the active window (after its help closes, for one).
void frmDatabaseOp::Setup() {
    // Safe to repeat while the action is pending, as it reads the session and the screen afresh
    // each time. After OK or Cancel the action is empty, which is why the later callers test
    // closing_ first.
    BusyCursor busy;
    ShowInformationPicture(Image1_, state_.ProgramDir);

    const QString& action = state_.Session.DbAction;
    const QString screenName = chemProp_ ? chemProp_->ScreenTexts().name : QString();
    const QString checkDelete = QStringLiteral("Please check your entries,") + kLfCr +
                                QStringLiteral("then select \"Delete\" to proceed, or \"Cancel\".");
    QString title;
    if (Is(action, "ADD") || Is(action, "RENAME")) {
        title = QStringLiteral("Database Addition");
        lblNoteAdd_->setText(kLfCr + QStringLiteral("The following addition will be made to the") + kLfCr +
                             QStringLiteral("Chemical Database."));
        lblNoteCheck_->setText(QStringLiteral("Please check your entries,") + kLfCr +
                               QStringLiteral("then select \"Add\" to proceed, or \"Cancel\"."));
        cmdDB_OK_->setText(QStringLiteral("&Add"));
        // A rename differs from an addition only in the name: the values still come from the
        // screen, but the row is written under the name held in the session. BuildRecord later
        // takes the name from this label.
        lblchemname_->setText(Is(action, "ADD") ? screenName : state_.Session.NewChemName);
        SetFrames();
    } else if (Is(action, "CHANGE")) {
        title = QStringLiteral("Database Change");
        lblNoteAdd_->setText(QStringLiteral("The following chemical is currently in the") + kLfCr +
                             QStringLiteral("Chemical Database.  Selection of the \"Change\" Button") + kLfCr +
                             QStringLiteral("will cause the existing values to be replaced."));
        lblNoteCheck_->setText(QStringLiteral("You may select \"Cancel\" to go back and change") + kLfCr +
                               QStringLiteral(" the Chemical name, if desired, or select \"Change\" to proceed."));
        cmdDB_OK_->setText(QStringLiteral("Chan&ge"));
        lblchemname_->setText(screenName);
        SetFrames();
    } else if (Is(action, "DELETE_DB")) {
        title = QStringLiteral("Database Deletion");
        lblNoteAdd_->setText(kLfCr + QStringLiteral("The following chemical will be deleted from") + kLfCr +
                             QStringLiteral("the Chemical Database."));
        lblNoteCheck_->setText(checkDelete);
        cmdDB_OK_->setText(QStringLiteral("D&elete"));
        lblchemname_->setText(screenName);
        // The stored row is shown here, not the screen, because the two can differ under the same
        // name and it is the stored values that go.
        SetFramesDB();
    } else if (Is(action, "DELETE_SIM")) {
        title = QStringLiteral("Simulation Deletion");
        lblNoteAdd_->setText(kLfCr + QStringLiteral("The following chemical will be deleted from") + kLfCr +
                             QStringLiteral("the current simulation"));
        lblNoteCheck_->setText(checkDelete);
        cmdDB_OK_->setText(QStringLiteral("D&elete"));
        lblchemname_->setText(screenName);
        // No stored row is removed by this action, so the values shown are those on the screen.
        SetFrames();
    }
    // An action that matches no branch leaves the title empty, and the previous title then stays.
    if (!title.isEmpty()) {
        lblDatabaseChange_->setText(title);
        lblDatabaseChange_->setAccessibleName(title);
        setWindowTitle(title);
    }
    // The mark for the shortcut key is dropped, so "Chan&ge" is announced as "Change". text()
    // returns a copy, so the button's own caption keeps its mark.
    cmdDB_OK_->setAccessibleName(cmdDB_OK_->text().remove(QLatin1Char('&')));
    // The notes and the button caption have just changed. The layout must be worked out again
    // before adjustSize, and the size must be settled before the dialog is centred.
    if (layout()) layout()->activate();
    adjustSize();
    CentreOnScreen(this);
}

void frmDatabaseOp::ShowValueFrame(int type) {
    // A type outside 1 to 3 matches no frame and hides all three; SetFramesDB passes 0 for exactly
    // that.
    for (int t = 1; t <= 3; ++t) frames_[static_cast<std::size_t>(t - 1)].frame->setVisible(t == type);
}

// The values of the chemical properties screen, as its boxes hold them.
void frmDatabaseOp::SetFrames() {
    if (!chemProp_) return;
    const ChemicalScreenTexts t = chemProp_->ScreenTexts();
    const int type = chemProp_->ScreenType();
    // Type 0 is shown as a blank, not as "0".
    lblchemtype_->setText(type == 0 ? QString() : QString::number(type));
    ShowValueFrame(type);
    SetRunTimeCaptions();
    if (type >= 1 && type <= 3) {
        ValueFrame& f = frames_[static_cast<std::size_t>(type - 1)];
        f.values[0]->setText(t.molMass);
        f.values[1]->setText(t.dataTemp);
        if (type == 1) {
            f.values[2]->setText(t.waterSolubility);
            f.values[3]->setText(t.vapourPressure);
            f.values[4]->setText(t.logKow);
            f.values[5]->setText(t.meltingPoint);
        } else {
            const std::array<QString, 6>& coefficients = type == 2 ? t.type2Coeff : t.type3Coeff;
            // Coefficient 0 goes to row 2 (Air-Water or Water-Air) and coefficient 5 to row 7, the
            // aerosol row.
            for (std::size_t i = 0; i < 6; ++i) f.values[i + 2]->setText(coefficients[i]);
        }
    }
    // The half-lives are the same for each type, so the hidden frames are filled too. That does no
    // harm, as BuildRecord reads only the frame of the record's own type.
    for (const ValueFrame& f : frames_) {
        for (std::size_t i = 0; i < 4; ++i) f.halfLives[i]->setText(t.halfLives[i]);
    }
}

// The stored values of the row the chemical properties screen found: what a
// deletion from the database removes.
void frmDatabaseOp::SetFramesDB() {
    if (!chemProp_) return;
    const std::optional<ChemicalRecord>& row = chemProp_->SearchedRow();
    // Without a found row there is nothing to show: the type is cleared and the frames are hidden,
    // while the name Setup has set stays.
    if (!row) {
        lblchemtype_->clear();
        ShowValueFrame(0);
        return;
    }
    const int type = row->type();
    lblchemtype_->setText(row->text(u"ChemType"));
    ShowValueFrame(type);
    SetRunTimeCaptions();
    // A stored type outside the range still has its text shown above, but there is no frame to
    // fill.
    if (type < 1 || type > 3) return;
    ValueFrame& f = frames_[static_cast<std::size_t>(type - 1)];
    if (type == 1) {
        // Label i receives column i of the list, so the column list and the row table in
        // BuildFrame must keep the same order and the list must not be longer than the table.
        for (std::size_t i = 0; i < kType1Columns.size(); ++i)
            f.values[i]->setText(row->text(ColumnName(kType1Columns[i])));
    } else {
        const auto& columns = type == 2 ? kType2Columns : kType3Columns;
        for (std::size_t i = 0; i < columns.size(); ++i) f.values[i]->setText(row->text(ColumnName(columns[i])));
    }
    for (std::size_t i = 0; i < 4; ++i) f.halfLives[i]->setText(row->text(ColumnName(kHalfLifeColumns[i])));
}

// The row to write, from the value labels: what the dialog shows is what the
// store receives. False, naming the column, when a label holds no number the
// store can keep.
bool frmDatabaseOp::BuildRecord(ChemicalRecord& record, QString& badColumn) const {
    // Whatever the caller's record held is discarded. badColumn must come in empty, because the
    // helper below skips its work as soon as a column is named there.
    record = ChemicalRecord{};
    record.ChemName = lblchemname_->text();
    const auto set = [&record, &badColumn](std::string_view column, const QString& text) {
        // The first refused column wins: later calls do nothing, so the message names the first
        // bad value in label order, not the last.
        if (!badColumn.isEmpty()) return;
        if (!record.setText(ColumnName(column), text)) badColumn = ColumnName(column);
    };
    set("ChemType", lblchemtype_->text());
    // The type is read back from the record, so ChemType has to be set before this line. It
    // decides which frame the remaining values come from.
    const int type = record.type();
    if (type < 1 || type > 3) {
        // Covers a type the record accepted as text but which is not 1 to 3. If the text itself
        // was refused, the column is already named.
        if (badColumn.isEmpty()) badColumn = QStringLiteral("ChemType");
        return false;
    }
    const ValueFrame& f = frames_[static_cast<std::size_t>(type - 1)];
    if (type == 1) {
        for (std::size_t i = 0; i < kType1Columns.size(); ++i) set(kType1Columns[i], f.values[i]->text());
    } else {
        const auto& columns = type == 2 ? kType2Columns : kType3Columns;
        for (std::size_t i = 0; i < columns.size(); ++i) set(columns[i], f.values[i]->text());
    }
    for (std::size_t i = 0; i < 4; ++i) set(kHalfLifeColumns[i], f.halfLives[i]->text());
    // The temperature-dependence energies have no label here: those the
    // properties screen holds (stored with the chemical it loaded, or given in
    // its Temperature Dependence dialog) go with the chemical, whatever its
    // name, so a save neither empties nor loses them.
    if (type == 1 && chemProp_) {
        const EnergyValues energies = chemProp_->ScreenTexts().energies;
        for (std::size_t i = 0; i < kEnergyColumns.size(); ++i)
            record.setValue(ColumnName(kEnergyColumns[i]), energies[i]);
    }
    return badColumn.isEmpty();
}

// The chemical properties screen after the action: the stored names, then the
// chemical just written, or the first stored one after a deletion. After a
// write the store refused, the screen keeps the values the user typed.
StoreStatus frmDatabaseOp::UpdateChemProp(bool wrote) {
    // Reads Session.DbAction and the name label, so it must run before the OK handler clears the
    // session.
    if (!chemProp_) return {};
    const ChemicalStore store = SessionStore(state_);
    QStringList names;
    const StoreStatus listed = store.ListNames(names);
    chemProp_->ReplaceNameList(names);
    // Leaving here keeps ShowStoredChemical from being called, and that call is what would replace
    // the values on the screen.
    if (!wrote) return listed;

    const QString& action = state_.Session.DbAction;
    std::optional<ChemicalRecord> row;
    StoreStatus found;
    if (Is(action, "ADD") || Is(action, "RENAME") || Is(action, "CHANGE")) {
        // The row is read back from the store by name, not passed on from the dialog, so the
        // screen shows what was really stored.
        found = store.FindByExactName(lblchemname_->text(), row);
    } else if (Is(action, "DELETE_DB") || Is(action, "DELETE_SIM")) {
        found = store.FirstRow(row);
    }
    // A search can succeed and still give no row, for instance FirstRow after the last chemical
    // was deleted. The screen then keeps what it shows.
    if (found.ok && row) chemProp_->ShowStoredChemical(*row);
    // If both steps failed, the failure to list the names is the one reported.
    return listed.ok ? found : listed;
}

void frmDatabaseOp::cmdDB_OK_Click() {
    // A copy, not a reference: the session's action is cleared further down, and the message text
    // still has to test it after that.
    const QString action = state_.Session.DbAction;
    const QString name = lblchemname_->text();
    StoreStatus written;
    QString notDone;
    StoreStatus refreshed;
    {
        // The inner block ends the busy cursor and releases the store object before the dialog
        // closes and a message can appear.
        BusyCursor busy;
        ChemicalStore store = SessionStore(state_);
        ChemicalRecord record;
        QString badColumn;
        if (Is(action, "ADD") || Is(action, "RENAME") || Is(action, "CHANGE")) {
            notDone = Is(action, "CHANGE") ? QStringLiteral("The stored values of \"%1\" were not changed.").arg(name)
                                           : QStringLiteral("\"%1\" was not added to the Chemical Database.").arg(name);
            if (!BuildRecord(record, badColumn)) {
                // A record that could not be built never reaches the store. The status is filled
                // in by hand so that it takes the same path as a write the store refused.
                written.ok = false;
                written.fault = StoreFault::WriteFailed;
                written.reason =
                    QStringLiteral("The value shown for %1 is not a number the database can hold.").arg(badColumn);
            } else if (Is(action, "CHANGE")) {
                written = store.ChangeRecord(record);
            } else {
                written = store.AddRecord(record);
            }
        } else if (Is(action, "DELETE_DB")) {
            notDone = QStringLiteral("\"%1\" was not deleted from the Chemical Database.").arg(name);
            written = store.DeleteRecord(name);
        }
        refreshed = UpdateChemProp(written.ok);
    }
    if (chemProp_) chemProp_->RestoreTitleBand();
    // Set before accept(), because closing can change which window is active, and changeEvent
    // would otherwise run Setup on a dialog that is going away. The result is Accepted even when
    // the write failed; the message below tells the user about that.
    closing_ = true;
    accept();
    state_.Session.DbAction.clear();
    state_.Session.NewChemName.clear();

    // Told once, over the chemical properties screen, after the dialog is gone.
    QString told;
    // A failed write hides a failed refresh, so at most one message appears. The refresh is
    // mentioned only when the action itself went through.
    if (!written.ok) {
        told = written.reason + QStringLiteral("\r\n\r\n") + notDone;
        if (!Is(action, "DELETE_DB")) {
            told += QStringLiteral("\r\nThe values you entered are still on the Chemical Properties screen.");
        }
    } else if (!refreshed.ok) {
        told = refreshed.reason + QStringLiteral("\r\n\r\n") +
               QStringLiteral("The list of stored chemicals could not be read again.");
    }
    if (!told.isEmpty()) {
        // This dialog is already closed, so the message is placed over the window of the chemical
        // properties screen, or over the parent when there is no such screen.
        QWidget* over = chemProp_ ? chemProp_->ScreenWindow() : parentWidget();
        state_.Validation.Answer =
            std::to_string(ShowMessage(over, told, QStringLiteral("Chemical Database"), StyleWarning));
    }
}

void frmDatabaseOp::cmdDB_Canc_Click() {
    state_.Session.DbAction.clear();
    state_.Session.NewChemName.clear();
    if (chemProp_) chemProp_->RestoreTitleBand();
    closing_ = true;
    // The base class is called by name. A plain reject() would reach the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// Qt calls reject() for Esc and for the window's close button, so both clear the session and
// restore the title band just as the Cancel button does.
void frmDatabaseOp::reject() { cmdDB_Canc_Click(); }

void frmDatabaseOp::cmdDB_Help_Click() {
    lblDatabaseChange_->setGrey();
    // Focus leaves the Help button, so on return the keyboard is on the action button.
    cmdDB_OK_->setFocus();
    OpenHelpTopic(state_, this, lblDatabaseChange_, QStringLiteral("DB_OP"));
    // Closing the viewer makes this dialog active again, which sets it up
    // afresh; not every platform reports that activation, so it is done here.
    if (isVisible() && !closing_) Setup();
}

void frmDatabaseOp::showEvent(QShowEvent* event) {
    // The values are read again on each showing, because the screen or the session may have
    // changed since the constructor ran Setup.
    QDialog::showEvent(event);
    Setup();
}

void frmDatabaseOp::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The event comes on losing activation as well as on gaining it; isActiveWindow() lets only
    // the gain through. The other two tests keep Setup from running before the dialog is shown and
    // after it has begun to close.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow() && !closing_) Setup();
}

}  // namespace quarn
